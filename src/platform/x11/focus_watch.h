#pragma once

// Lets a send skip asking the server where the focus is when nothing can
// have moved it since a send last asked. The watch listens on the connection
// the panel's own clicks arrive on: the server tells of a change it made
// before a click ahead of the click itself, so by the time a click is handled
// every change before it has been seen.

#include <optional>

namespace lanmo::platform::x11 {

class FocusWatch {
public:
    virtual ~FocusWatch() = default;
    // Watches `focus` from now on (the window watched before is let go);
    // true when, with the watch in place, the focus still is `focus` and the
    // active window `active` (not compared when nullopt).
    virtual bool Watch(unsigned long focus, std::optional<unsigned long> active) = 0;
    // True while nothing seen since the last Watch that returned true could
    // have moved the focus or made another window active.
    virtual bool Unchanged() const = 0;
};

} // namespace lanmo::platform::x11
