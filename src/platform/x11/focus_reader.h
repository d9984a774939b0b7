#pragma once

// The input focus, the active window and the client windows they belong to,
// read once for a send. Each question to the server is a round trip, and a
// click should cost one: the ancestry of the windows of earlier sends is
// kept, and every question about it is asked at once with the focus and the
// active window. While the focus stays in the same window, as it does for
// clicks into one program, one round trip answers all. A window not seen
// before costs one more round trip per level of its ancestry, and one.

#include "platform/x11/window_tree.h"

#include <X11/Xlib.h>

#include <map>
#include <optional>
#include <vector>

namespace lanmo::platform::x11 {

struct WindowFacts {
    bool exists = false;
    std::vector<Window> chain; // the window and its ancestors below the root, the window first
    Window client = 0;         // the nearest carrying WM_STATE, else the child of the root
    std::optional<unsigned long> clientPid; // the client's _NET_WM_PID
};

struct FocusSnapshot {
    Window focus = 0; // 0 for None and PointerRoot
    // _NET_ACTIVE_WINDOW (0 for none) while a window manager runs, that is
    // while _NET_SUPPORTING_WM_CHECK names a live window that names itself;
    // nullopt otherwise (a manager that exited leaves stale root properties).
    std::optional<Window> active;
    std::map<Window, WindowFacts> facts; // the focus, the active window, any asked since
};

class FocusReader {
public:
    FocusReader(Display* display, const Atoms& atoms);

    FocusSnapshot Read();
    // The facts of a window, from the snapshot or asked now.
    const WindowFacts& Facts(FocusSnapshot& snapshot, Window window);

private:
    struct Asked; // the replies of one batch of questions

    void Classify(FocusSnapshot& snapshot, const std::vector<Window>& windows, Asked& asked);
    std::optional<std::vector<Window>> KnownChain(Window window, const Asked& asked) const;
    std::map<Window, std::optional<std::vector<Window>>>
    Ancestries(const std::vector<Window>& windows);
    WindowFacts FactsOf(const std::vector<Window>& chain, const Asked& asked) const;
    void Remember(Window window, const std::vector<Window>& chain);

    Display* display_;
    Atoms atoms_;
    Window root_;
    Window managerCheck_ = 0; // the manager's check window as last seen
    std::map<Window, std::vector<Window>> chains_;
};

} // namespace lanmo::platform::x11
