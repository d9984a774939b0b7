#pragma once

// The Windows user-interface calls themselves: each forwards to the Win32
// call of its name. <windows.h> stays in the .cpp, so that its macros reach
// no other code.

#include "platform/user32/user32_calls.h"

namespace lanmo::platform::win32 {

class Win32User32Calls final : public user32::User32Calls {
public:
    WindowHandle GetForegroundWindow() override;
    ThreadId GetWindowThreadProcessId(WindowHandle window) override;
    bool AttachThreadInput(ThreadId attach, ThreadId attachTo, bool doAttach) override;
    WindowHandle GetFocus() override;
    bool PostMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                      std::intptr_t lParam) override;
    std::uint32_t MapVirtualKeyW(std::uint32_t code, std::uint32_t mapType) override;
    void keybd_event(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                     std::uintptr_t extraInfo) override;
    ThreadId GetCurrentThreadId() override;
};

} // namespace lanmo::platform::win32
