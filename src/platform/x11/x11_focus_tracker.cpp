#include "platform/x11/x11_focus_tracker.h"

#include <algorithm>
#include <unistd.h>

namespace lanmo::platform::x11 {

X11FocusTracker::X11FocusTracker(Display* display, const Atoms& atoms)
    : focusReader_(display, atoms) {}

// The watch holds only once it confirmed snapshot_, and stops holding at any
// change: while it holds, snapshot_ is still right.
bool X11FocusTracker::SnapshotWatched() const {
    return focusWatch_ && focusWatch_->Unchanged();
}

void X11FocusTracker::TakeSnapshot() {
    if (!SnapshotWatched())
        snapshot_ = focusReader_.Read();
}

void X11FocusTracker::WatchSnapshot() {
    if (focusWatch_ && !SnapshotWatched() && ForeignFocus())
        focusWatch_->Watch(snapshot_.focus, snapshot_.active);
}

X11FocusTracker::WindowClass X11FocusTracker::Classify(Window window) {
    const WindowFacts& facts = focusReader_.Facts(snapshot_, window);
    WindowClass result;
    result.exists = facts.exists;
    result.client = facts.client;
    result.own = std::any_of(facts.chain.begin(), facts.chain.end(), [this](Window w) {
        return std::find(ownWindows_.begin(), ownWindows_.end(), w) != ownWindows_.end();
    });
    if (!result.own && facts.exists)
        result.own = facts.clientPid == static_cast<unsigned long>(::getpid());
    return result;
}

ForegroundWindow X11FocusTracker::Foreground() {
    TakeSnapshot();
    Window window = 0;
    if (snapshot_.active)
        window = *snapshot_.active;
    else if (snapshot_.focus)
        window = Classify(snapshot_.focus).client;
    if (!window)
        return {};
    const WindowClass info = Classify(window);
    return {window, 0, info.exists && info.own};
}

// The focus counts as the window's control when both belong to the same
// client window and neither is ours.
WindowHandle X11FocusTracker::FocusedControl(WindowHandle handle, ThreadId) {
    const auto window = static_cast<Window>(handle);
    const Window focus = ForeignFocus();
    if (!focus)
        return 0;
    const WindowClass target = Classify(window);
    if (!target.exists || target.own || !target.client)
        return 0;
    return Classify(focus).client == target.client ? focus : 0;
}

Window X11FocusTracker::ForeignFocus() {
    const Window focus = snapshot_.focus;
    return focus && !Classify(focus).own ? focus : 0;
}

Window X11FocusTracker::ClientOf(Window window) {
    return window ? Classify(window).client : 0;
}

} // namespace lanmo::platform::x11
