#pragma once

// Which window receives the panel's output, and how text and keys reach it.
// Written once against WindowSystem; the panel owns one TextOutput.

#include "platform/window_system.h"

#include <string_view>

namespace lanmo::platform {

class TextOutput {
public:
    // uiThreadId: the user-interface thread, whose windows are the panel's own
    // and never become the target.
    TextOutput(WindowSystem& windowSystem, ThreadId uiThreadId);

    // The focused control of the target window, else the target window, else
    // 0. Remembers the foreground window as the target unless it is one of
    // ours; a foreground of none clears the target.
    WindowHandle FindTargetFocus();

    // One character message per UTF-16 code unit, in order (a character
    // outside the BMP goes out as its two surrogates, high first). False when
    // there was no destination or the window system knows that not all of
    // the text went out.
    bool SendTextToTarget(std::u16string_view text);

    // Characters that may be sent soon; nothing is sent.
    void PrepareText(std::u16string_view likely,
                     WindowSystem::Foreseen foreseen = WindowSystem::Foreseen::Shown) {
        windows_.PrepareText(likely, foreseen);
    }

    void SendKeyEvent(std::uint8_t virtualKey, std::uint32_t flags);
    // Key down then key up; the key goes to whatever holds the focus and the
    // remembered target is left alone.
    void PressKey(std::uint8_t virtualKey);

    WindowHandle TargetWindow() const { return targetWindow_; }
    ThreadId TargetThreadId() const { return targetThreadId_; }
    ThreadId UIThreadId() const { return uiThreadId_; }

private:
    WindowSystem& windows_;
    ThreadId uiThreadId_;
    WindowHandle targetWindow_ = 0;
    ThreadId targetThreadId_ = 0;
};

} // namespace lanmo::platform
