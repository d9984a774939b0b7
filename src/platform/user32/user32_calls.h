#pragma once

// The Windows user-interface calls the Windows route is written against,
// under their own names: the real ones on Windows (win32/), a simulation in
// the tests. Plain C++: built everywhere, so that the route's logic is
// tested on every build.

#include "platform/window_handle.h"

#include <cstdint>

namespace lanmo::platform::user32 {

// Values of the Windows constants; own names so that <windows.h> macros
// cannot collide with them.
inline constexpr std::uint32_t kWmChar = 0x0102;
inline constexpr std::uint32_t kMapVkToVsc = 0; // MAPVK_VK_TO_VSC

class User32Calls {
public:
    virtual ~User32Calls() = default;

    virtual WindowHandle GetForegroundWindow() = 0;
    // The thread that created the window; 0 for none or a window that is gone.
    virtual ThreadId GetWindowThreadProcessId(WindowHandle window) = 0;
    // Returns false on failure (for example thread id 0).
    virtual bool AttachThreadInput(ThreadId attach, ThreadId attachTo, bool doAttach) = 0;
    virtual WindowHandle GetFocus() = 0;
    virtual bool PostMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) = 0;
    virtual std::uint32_t MapVirtualKeyW(std::uint32_t code, std::uint32_t mapType) = 0;
    virtual void keybd_event(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                             std::uintptr_t extraInfo) = 0;
    virtual ThreadId GetCurrentThreadId() = 0;
};

} // namespace lanmo::platform::user32
