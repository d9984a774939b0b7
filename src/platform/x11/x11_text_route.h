#pragma once

// Text on an X11 desktop (Xlib + XTEST).
//
// - The tracker (X11FocusTracker): the foreground window is
//   _NET_ACTIVE_WINDOW while a window manager is really running (its
//   _NET_SUPPORTING_WM_CHECK window is alive and names itself), else the
//   client window holding the X input focus; 0 for none. Our own windows are
//   those registered with SetOwnWindows and their descendants, or any
//   carrying our _NET_WM_PID. A window's focused control is the X input focus
//   when it lies inside that window's client window and is not ours.
// - The typist (X11Typist) types a whole text with XTEST (see KeyboardTyper)
//   at the X input focus, which must be the destination TextOutput chose:
//   XTEST keys go to the focus, and we never move the focus or use
//   XSendEvent. A character that no key of the layout carries and for which
//   no spare keycode can be had is left out, and the typist says so. Keys
//   are pressed through XTEST when the focus is a real window that is not
//   ours.
// Both read the focus from one snapshot per send.

// This header is free of Xlib's macros, so Qt code may include it.

#include "platform/text_route.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace lanmo::platform::x11 {

class FocusWatch;

// Why a text did not reach its destination whole.
enum class NotTyped {
    // Characters no key of the layout carries, with no keycode free to bind
    // them to: every keycode has a keysym.
    NoFreeKeycode,
    // A Java window gets characters outside the BMP through the clipboard;
    // that failed, and the rest of the text was dropped, not typed wrong.
    JavaPasteFailed,
};

struct X11Options {
    std::string displayName; // empty: $DISPLAY
    // Tests force rebinds by allowing only a few.
    std::size_t maxSpareKeycodes = std::numeric_limits<std::size_t>::max();
    bool restoreKeymapOnSigterm = true;
};

class X11TextRoute : public TextRoute {
public:
    // nullptr when the display cannot be opened or lacks XTEST.
    static std::unique_ptr<X11TextRoute> Open(const X11Options& options = {});

    // The panel's top-level X windows (their descendants count as ours too).
    virtual void SetOwnWindows(std::vector<unsigned long> windows) = 0;
    // The keycodes that carry no keysym but ours and are ours to bind now.
    virtual std::vector<unsigned char> SpareKeycodes() const = 0;
    // Called when a text could not be delivered whole, once for each reason.
    virtual void SetNotTypedNotice(std::function<void(NotTyped)> notice) = 0;
    // While the watch tells that nothing moved the focus since the last
    // send, the next send takes the focus from that send instead of asking.
    virtual void SetFocusWatch(std::unique_ptr<FocusWatch> watch) = 0;
};

// Once the X server is gone nothing can be shown or restored: the process
// ends at once with one line on stderr. Xlib's default (and the toolkit's)
// would call exit(), running static destructors while other threads still
// serve. Install after the toolkit has opened its own connection: the
// handler is process-wide and the toolkit sets one of its own.
void EndProcessWhenServerIsLost();

} // namespace lanmo::platform::x11
