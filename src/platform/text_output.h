#pragma once

// Which window receives the panel's output, decided once here for every
// desktop: the tracker answers, TextOutput decides, the typist delivers.
// The panel owns one TextOutput.

#include "platform/focus_tracker.h"
#include "platform/text_route.h"
#include "platform/text_sink.h"
#include "platform/typist.h"
#include "platform/virtual_keys.h"

#include <cstdint>
#include <string_view>

namespace lanmo::platform {

class TextOutput final : public TextSink {
public:
    TextOutput(FocusTracker& tracker, Typist& typist);
    explicit TextOutput(TextRoute& route) : TextOutput(route.Tracker(), route.Typing()) {}

    // The focused control of the target window, else the target window, else
    // 0. Remembers the foreground window as the target unless it is one of
    // ours; a foreground of none clears the target.
    WindowHandle FindTargetFocus();

    // The text to the window FindTargetFocus finds, as whole characters (a
    // lone surrogate is none and is left out). False when there was no
    // destination or the typist knows that not all of the text went out.
    bool SendTextToTarget(std::u16string_view text) override;

    // Characters that may be sent soon; nothing is sent.
    void PrepareText(std::u16string_view likely, Foreseen foreseen = Foreseen::Shown) override;

    // One event of a virtual key the panel presses (kVkBack, kVkSpace,
    // kVkReturn; any other is ignored); flags 0 or kKeyEventKeyUp.
    void SendKeyEvent(std::uint8_t virtualKey, std::uint32_t flags);
    // Key down then key up; the key goes to whatever holds the focus and the
    // remembered target is left alone.
    void PressKey(std::uint8_t virtualKey) override;

    WindowHandle TargetWindow() const { return targetWindow_; }
    ThreadId TargetThreadId() const { return targetThreadId_; }

private:
    FocusTracker& tracker_;
    Typist& typist_;
    WindowHandle targetWindow_ = 0;
    ThreadId targetThreadId_ = 0;
};

} // namespace lanmo::platform
