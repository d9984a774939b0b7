#include "platform/win32/win32_user32_calls.h"

#include <windows.h>

namespace lanmo::platform::win32 {

namespace {

HWND Hwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

WindowHandle Handle(HWND window) {
    return reinterpret_cast<WindowHandle>(window);
}

} // namespace

WindowHandle Win32User32Calls::GetForegroundWindow() {
    return Handle(::GetForegroundWindow());
}

ThreadId Win32User32Calls::GetWindowThreadProcessId(WindowHandle window) {
    return window ? ::GetWindowThreadProcessId(Hwnd(window), nullptr) : 0;
}

bool Win32User32Calls::AttachThreadInput(ThreadId attach, ThreadId attachTo, bool doAttach) {
    return ::AttachThreadInput(attach, attachTo, doAttach) != FALSE;
}

WindowHandle Win32User32Calls::GetFocus() {
    return Handle(::GetFocus());
}

bool Win32User32Calls::PostMessageW(WindowHandle window, std::uint32_t message,
                                    std::uintptr_t wParam, std::intptr_t lParam) {
    return ::PostMessageW(Hwnd(window), message, wParam, lParam) != FALSE;
}

std::uint32_t Win32User32Calls::MapVirtualKeyW(std::uint32_t code, std::uint32_t mapType) {
    return ::MapVirtualKeyW(code, mapType);
}

void Win32User32Calls::keybd_event(std::uint8_t virtualKey, std::uint8_t scanCode,
                                   std::uint32_t flags, std::uintptr_t extraInfo) {
    ::keybd_event(virtualKey, scanCode, flags, extraInfo);
}

ThreadId Win32User32Calls::GetCurrentThreadId() {
    return ::GetCurrentThreadId();
}

} // namespace lanmo::platform::win32
