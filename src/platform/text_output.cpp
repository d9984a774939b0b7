#include "platform/text_output.h"

#include "platform/key_symbols.h"
#include "platform/virtual_keys.h"

namespace lanmo::platform {

TextOutput::TextOutput(FocusTracker& tracker, Typist& typist)
    : tracker_(tracker), typist_(typist) {}

WindowHandle TextOutput::FindTargetFocus() {
    const ForegroundWindow foreground = tracker_.Foreground();
    if (!foreground.own) {
        targetWindow_ = foreground.window;
        targetThreadId_ = foreground.window ? foreground.thread : 0;
    }
    if (!targetWindow_)
        return 0;
    const WindowHandle focus = tracker_.FocusedControl(targetWindow_, targetThreadId_);
    return focus ? focus : targetWindow_;
}

bool TextOutput::SendTextToTarget(std::u16string_view text) {
    const WindowHandle destination = FindTargetFocus();
    if (!destination)
        return false;
    return typist_.TypeText(destination, JoinSurrogates(text));
}

void TextOutput::PrepareText(std::u16string_view likely, Foreseen foreseen) {
    typist_.PrepareText(JoinSurrogates(likely), foreseen);
}

void TextOutput::SendKeyEvent(std::uint8_t virtualKey, std::uint32_t flags) {
    if (const auto key = NamedKeyOf(virtualKey))
        typist_.SendKeyEvent(*key, (flags & kKeyEventKeyUp) != 0);
}

void TextOutput::PressKey(std::uint8_t virtualKey) {
    SendKeyEvent(virtualKey, 0);
    SendKeyEvent(virtualKey, kKeyEventKeyUp);
}

} // namespace lanmo::platform
