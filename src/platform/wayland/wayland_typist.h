#pragma once

// What delivers text on a Wayland desktop: a virtual keyboard (wlroots) or
// an input method the compositor started (KWin). The window system on top
// of it is the same.

#include "platform/descriptor_watch.h"
#include "platform/key_symbols.h"

#include <functional>
#include <string_view>

namespace lanmo::platform::wayland {

class WaylandTypist {
public:
    virtual ~WaylandTypist() = default;
    // Code points. False once the compositor has closed the connection.
    virtual bool Type(std::u32string_view text) = 0;
    // A key of its own keysym pressed or released (Backspace, Return …).
    virtual bool PressKey(Keysym keysym, bool press) = 0;
    // Characters that may be typed soon; delivers nothing.
    virtual void BindAhead(std::u32string_view likely) = 0;
    // Whether anything would receive text now: an input method has no
    // target while no text field is active.
    virtual bool HasTarget() = 0;
    // The event loop reads the connection from now on; `lost` runs once,
    // when the compositor has closed it.
    virtual void WatchConnection(DescriptorWatch& watch, std::function<void()> lost) = 0;
};

} // namespace lanmo::platform::wayland
