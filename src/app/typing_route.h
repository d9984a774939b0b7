#pragma once

// Which way the panel's text reaches other programs, chosen once at start
// from the session. Started by KWin as its virtual keyboard, the panel
// commits text as the input method. A Wayland session whose compositor
// offers a virtual keyboard (wlroots) types through it. Both reach native
// Wayland programs and XWayland's alike. Anything else types through XTEST
// on the X server, which on a Wayland session reaches the X11 programs only.

#include "platform/text_route.h"
#include "platform/wayland/wayland_text_route.h"
#include "platform/x11/x11_text_route.h"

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
    std::string logLine; // says which route, for the log
};

// nullopt when there is no route at all (no X server with XTEST either).
std::optional<TypingRoute> ChooseTypingRoute();

} // namespace lanmo::app
