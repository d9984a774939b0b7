#include "platform/user32/thread_focus_tracker.h"

namespace lanmo::platform::user32 {

ForegroundWindow ThreadFocusTracker::Foreground() {
    const WindowHandle window = calls_.GetForegroundWindow();
    const ThreadId thread = window ? calls_.GetWindowThreadProcessId(window) : 0;
    return {window, thread, thread != 0 && thread == uiThreadId_};
}

WindowHandle ThreadFocusTracker::FocusedControl(WindowHandle, ThreadId thread) {
    if (!calls_.AttachThreadInput(uiThreadId_, thread, true))
        return 0;
    const WindowHandle focus = calls_.GetFocus();
    calls_.AttachThreadInput(uiThreadId_, thread, false);
    return focus;
}

} // namespace lanmo::platform::user32
