#include "platform/win32/win32_window_system.h"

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

WindowHandle Win32WindowSystem::GetForegroundWindow() {
    return Handle(::GetForegroundWindow());
}

ThreadId Win32WindowSystem::GetWindowThreadProcessId(WindowHandle window) {
    return window ? ::GetWindowThreadProcessId(Hwnd(window), nullptr) : 0;
}

bool Win32WindowSystem::AttachThreadInput(ThreadId attach, ThreadId attachTo, bool doAttach) {
    return ::AttachThreadInput(attach, attachTo, doAttach) != FALSE;
}

WindowHandle Win32WindowSystem::GetFocus() {
    return Handle(::GetFocus());
}

bool Win32WindowSystem::PostMessageW(WindowHandle window, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam) {
    return ::PostMessageW(Hwnd(window), message, wParam, lParam) != FALSE;
}

std::uint32_t Win32WindowSystem::MapVirtualKeyW(std::uint32_t code, std::uint32_t mapType) {
    return ::MapVirtualKeyW(code, mapType);
}

void Win32WindowSystem::keybd_event(std::uint8_t virtualKey, std::uint8_t scanCode,
                                    std::uint32_t flags, std::uintptr_t extraInfo) {
    ::keybd_event(virtualKey, scanCode, flags, extraInfo);
}

ThreadId Win32WindowSystem::GetCurrentThreadId() {
    return ::GetCurrentThreadId();
}

} // namespace lanmo::platform::win32
