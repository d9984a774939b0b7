#pragma once

// The atoms the window questions use, and a property read that tolerates
// windows vanishing meanwhile. The questions a send asks are FocusReader's.

#include <X11/Xlib.h>

#include <optional>

namespace lanmo::platform::x11 {

struct Atoms {
    explicit Atoms(Display* display);
    Atom netActiveWindow;
    Atom netSupportingWmCheck;
    Atom netWmPid;
    Atom wmState;
};

// The first item of a 32-bit property of the given type.
std::optional<unsigned long> ReadProperty32(Display* display, Window window, Atom property,
                                            Atom type);

} // namespace lanmo::platform::x11
