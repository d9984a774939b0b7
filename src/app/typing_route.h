#pragma once

// Which way the panel's text reaches other programs, chosen once at start
// from the session. Started by ibus-daemon (`lanmo --ibus`, GNOME), the
// panel commits text as an IBus engine. Started by KWin as its virtual
// keyboard, the panel commits text as the input method. A Wayland session whose compositor
// offers a virtual keyboard (wlroots) types through it. Both reach native
// Wayland programs and XWayland's alike. Anything else types through XTEST
// on the X server, which on a Wayland session reaches the X11 programs only.

#include "platform/text_route.h"
#include "platform/wayland/wayland_text_route.h"
#include "platform/x11/x11_text_route.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lanmo::app {

struct TypingRoute {
    std::unique_ptr<platform::TextRoute> text;
    platform::x11::X11TextRoute* x11 = nullptr; // set when typing through XTEST
    // Set when typing through the compositor, whose connection must be watched.
    platform::wayland::WaylandTextRoute* wayland = nullptr;
    // A Wayland session with no virtual keyboard: native programs get nothing.
    bool onlyX11Programs = false;
    // GNOME, where adding the IBus engine as an input source would reach them.
    bool gnomeWithoutEngine = false;
    // Set on the IBus route: follows whether the user has switched to the
    // engine (true) or away from it, at once with the present state.
    std::function<void(std::function<void(bool)>)> followEngine;
    std::string logLine; // says which route, for the log
};

// nullopt when there is no route at all (no X server with XTEST either),
// or when started as an IBus engine and ibus-daemon cannot be reached; the
// reason is in `why`.
std::optional<TypingRoute> ChooseTypingRoute(bool asIBusEngine, std::string& why);

} // namespace lanmo::app
