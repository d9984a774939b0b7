#pragma once

// Questions about windows on an X display: ancestry, the client window a
// window belongs to, the active window as the window manager tells it, the
// input focus. Every function tolerates windows that vanish meanwhile (call
// inside an ErrorTrap).

#include <X11/Xlib.h>

#include <optional>
#include <vector>

namespace lanmo::platform::x11 {

struct Atoms {
    explicit Atoms(Display* display);
    Atom netActiveWindow;
    Atom netSupportingWmCheck;
    Atom netWmPid;
    Atom wmState;
};

// The window and its ancestors below the root, the window first; nullopt when
// the window does not exist.
std::optional<std::vector<Window>> WindowAndAncestors(Display* display, Window window);

// The first item of a 32-bit property of the given type.
std::optional<unsigned long> ReadProperty32(Display* display, Window window, Atom property,
                                            Atom type);

// The top-level client the window belongs to: the nearest window carrying
// WM_STATE, else the child of the root; 0 when the window is gone.
Window ClientOf(Display* display, const Atoms& atoms, Window window);
// The same for a chain from WindowAndAncestors.
Window ClientOf(Display* display, const Atoms& atoms, const std::vector<Window>& chain);

// _NET_ACTIVE_WINDOW (0 for none) when a window manager is running, that is
// when _NET_SUPPORTING_WM_CHECK names a live window that names itself; nullopt
// otherwise (a manager that exited leaves stale root properties).
std::optional<Window> TrustedActiveWindow(Display* display, const Atoms& atoms);

// The X input focus, or 0 when it is None or PointerRoot (keys would then go
// to whatever lies under the pointer).
Window CurrentInputFocus(Display* display);

} // namespace lanmo::platform::x11
