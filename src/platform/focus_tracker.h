#pragma once

// The questions of the text output's one rule, answered by each desktop:
// which window the user works in and whether it is one of the panel's own,
// and which control inside a window holds the keyboard focus. A tracker
// decides nothing; TextOutput does. Plain C++ (a Win32 build uses it).

#include "platform/window_handle.h"

namespace lanmo::platform {

struct ForegroundWindow {
    WindowHandle window = 0; // 0: no window is in the foreground
    // Its owner thread on a desktop whose windows belong to threads
    // (Windows); 0 elsewhere.
    ThreadId thread = 0;
    bool own = false; // one of the panel's own windows
};

class FocusTracker {
public:
    virtual ~FocusTracker() = default;

    // The window the user works in now.
    virtual ForegroundWindow Foreground() = 0;
    // The control that holds the keyboard focus inside `window` (as a
    // Foreground() once reported it); 0 when none does or none can be told.
    virtual WindowHandle FocusedControl(WindowHandle window, ThreadId thread) = 0;
};

} // namespace lanmo::platform
