#pragma once

// The Windows desktop's tracker: windows belong to threads, the panel's
// windows to the user-interface thread (UIThreadId), and a window's focused
// control is read from its thread's input state, shared for the moment of
// the question by AttachThreadInput and undone before returning.

#include "platform/focus_tracker.h"
#include "platform/user32/user32_calls.h"

namespace lanmo::platform::user32 {

class ThreadFocusTracker final : public FocusTracker {
public:
    // Made on the user-interface thread, whose id it records.
    explicit ThreadFocusTracker(User32Calls& calls)
        : calls_(calls), uiThreadId_(calls.GetCurrentThreadId()) {}

    ForegroundWindow Foreground() override;
    WindowHandle FocusedControl(WindowHandle window, ThreadId thread) override;

    ThreadId UIThreadId() const { return uiThreadId_; }

private:
    User32Calls& calls_;
    ThreadId uiThreadId_;
};

} // namespace lanmo::platform::user32
