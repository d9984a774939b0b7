#pragma once

// The X11 desktop's tracker (see x11_text_route.h). It reads the focus and
// the active window once per send or key press into a snapshot, which the
// typist then types by; while a FocusWatch tells that nothing moved the
// focus since the last one, that snapshot is taken again without asking.

#include "platform/focus_tracker.h"
#include "platform/x11/focus_reader.h"
#include "platform/x11/focus_watch.h"
#include "platform/x11/window_tree.h"

#include <X11/Xlib.h>

#include <memory>
#include <vector>

namespace lanmo::platform::x11 {

class X11FocusTracker final : public FocusTracker {
public:
    X11FocusTracker(Display* display, const Atoms& atoms);

    // A send begins: the snapshot is taken here.
    ForegroundWindow Foreground() override;
    WindowHandle FocusedControl(WindowHandle window, ThreadId) override;

    void SetOwnWindows(std::vector<unsigned long> windows) { ownWindows_ = std::move(windows); }
    void SetFocusWatch(std::unique_ptr<FocusWatch> watch) { focusWatch_ = std::move(watch); }

    // The snapshot for a key press: the last one while the watch saw
    // nothing move the focus, else read now.
    void TakeSnapshot();
    // The input focus of the snapshot when keys may be sent to it: a real
    // window, not ours; 0 otherwise.
    Window ForeignFocus();
    // The top-level client window that `window` belongs to; 0 for none.
    Window ClientOf(Window window);
    // After the keys are out: the watch's own round trip is off their way.
    void WatchSnapshot();

private:
    struct WindowClass {
        bool exists = false;
        bool own = false;
        Window client = 0; // the top-level client window it belongs to
    };
    // From the snapshot: one send asks about the same windows several times.
    WindowClass Classify(Window window);
    bool SnapshotWatched() const;

    FocusReader focusReader_;
    FocusSnapshot snapshot_;                 // taken when a send or a key press begins
    std::unique_ptr<FocusWatch> focusWatch_; // while it holds, snapshot_ is still true
    std::vector<unsigned long> ownWindows_;
};

} // namespace lanmo::platform::x11
