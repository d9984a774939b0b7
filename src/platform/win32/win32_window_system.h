#pragma once

// The window-system operations on Windows: each forwards to the Win32 call
// of its name, which the interface was named after. <windows.h> stays in
// the .cpp, so that its macros reach no other code.

#include "platform/window_system.h"

namespace lanmo::platform::win32 {

class Win32WindowSystem final : public WindowSystem {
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
