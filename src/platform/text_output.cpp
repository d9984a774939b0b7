#include "platform/text_output.h"

namespace lanmo::platform {

TextOutput::TextOutput(WindowSystem& windowSystem, ThreadId uiThreadId)
    : windows_(windowSystem), uiThreadId_(uiThreadId) {}

WindowHandle TextOutput::FindTargetFocus() {
    const WindowHandle foreground = windows_.GetForegroundWindow();
    const ThreadId thread = foreground ? windows_.GetWindowThreadProcessId(foreground) : 0;
    if (thread != uiThreadId_) {
        targetWindow_ = foreground;
        targetThreadId_ = thread;
    }
    const WindowHandle window = targetWindow_;
    const ThreadId windowThread = targetThreadId_;

    WindowHandle focus = 0;
    if (windows_.AttachThreadInput(uiThreadId_, windowThread, true)) {
        focus = windows_.GetFocus();
        windows_.AttachThreadInput(uiThreadId_, windowThread, false);
    }
    return focus ? focus : window;
}

bool TextOutput::SendTextToTarget(std::u16string_view text) {
    const WindowHandle destination = FindTargetFocus();
    if (!destination)
        return false;
    for (const char16_t unit : text)
        windows_.PostMessageW(destination, kWmChar, static_cast<std::uintptr_t>(unit), 1);
    return windows_.DeliverPostedMessages();
}

void TextOutput::SendKeyEvent(std::uint8_t virtualKey, std::uint32_t flags) {
    const std::uint32_t scanCode = windows_.MapVirtualKeyW(virtualKey, kMapVkToVsc);
    windows_.keybd_event(virtualKey, static_cast<std::uint8_t>(scanCode & 0xFF), flags, 0);
}

void TextOutput::PressKey(std::uint8_t virtualKey) {
    SendKeyEvent(virtualKey, 0);
    SendKeyEvent(virtualKey, kKeyEventKeyUp);
}

} // namespace lanmo::platform
