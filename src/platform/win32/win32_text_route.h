#pragma once

// Text on Windows: the foreground window's thread tracked, the focused
// control found through its input state, WM_CHAR posted to it. Made on the
// user-interface thread.

#include "platform/text_route.h"
#include "platform/user32/message_typist.h"
#include "platform/user32/thread_focus_tracker.h"
#include "platform/win32/win32_user32_calls.h"

namespace lanmo::platform::win32 {

class Win32TextRoute final : public TextRoute {
public:
    FocusTracker& Tracker() override { return tracker_; }
    Typist& Typing() override { return typist_; }

private:
    Win32User32Calls calls_;
    user32::ThreadFocusTracker tracker_{calls_};
    user32::MessageTypist typist_{calls_};
};

} // namespace lanmo::platform::win32
