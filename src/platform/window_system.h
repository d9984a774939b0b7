#pragma once

// The window-system operations the text output relies on, named after the
// Windows calls they stand for so that a Win32 backend is a thin forwarder.
// Plain C++: no Qt, no POSIX or X11 headers (a Win32 build uses this too).

#include <cstdint>
#include <string_view>

namespace lanmo::platform {

using WindowHandle = std::uintptr_t; // 0 is "none"
using ThreadId = std::uint32_t;      // 0 is "none"

// Values of the Windows constants; own names so that <windows.h> macros
// cannot collide with them.
inline constexpr std::uint32_t kWmChar = 0x0102;
inline constexpr std::uint32_t kKeyEventKeyUp = 0x0002; // KEYEVENTF_KEYUP
inline constexpr std::uint32_t kMapVkToVsc = 0;         // MAPVK_VK_TO_VSC
inline constexpr std::uint8_t kVkBack = 0x08;
inline constexpr std::uint8_t kVkTab = 0x09;
inline constexpr std::uint8_t kVkReturn = 0x0D;
inline constexpr std::uint8_t kVkEscape = 0x1B;
inline constexpr std::uint8_t kVkSpace = 0x20;
inline constexpr std::uint8_t kVkLeft = 0x25;
inline constexpr std::uint8_t kVkUp = 0x26;
inline constexpr std::uint8_t kVkRight = 0x27;
inline constexpr std::uint8_t kVkDown = 0x28;
inline constexpr std::uint8_t kVkDelete = 0x2E;

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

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

    // Called once after the character messages of one text have been posted.
    // Windows delivers posts by itself; a backend that must inject the whole
    // text at once (X11) does it here. False when it knows that not all of
    // the text went out.
    virtual bool DeliverPostedMessages() { return true; }

    // How near prepared text is to being typed.
    enum class Foreseen {
        Shown,     // among the candidates on show
        PointedAt, // the one the pointer rests on: the likely next click
    };
    // Text that may be typed soon. A backend that must prepare keys for
    // characters (X11) can do it now, off the click.
    virtual void PrepareText(std::u16string_view, Foreseen) {}
};

} // namespace lanmo::platform
