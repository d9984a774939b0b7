#include "app/typing_route.h"

#include <cstdlib>
#include <string_view>

namespace lanmo::app {

namespace {

bool WaylandSession() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (display && *display) || (type && std::string_view(type) == "wayland");
}

} // namespace

std::optional<TypingRoute> ChooseTypingRoute() {
    TypingRoute route;
    // Started by KWin as its virtual keyboard: its connection for us is
    // $WAYLAND_SOCKET, where it offers the input-method protocol.
    if (auto method = platform::wayland::WaylandTextRoute::OpenInputMethod()) {
        route.wayland = method.get();
        route.text = std::move(method);
        route.logLine = "lanmo: typing as the Wayland compositor's input method "
                        "(zwp_input_method_v1)";
        return route;
    }
    const bool wayland = WaylandSession();
    if (wayland) {
        if (auto keyboard = platform::wayland::WaylandTextRoute::Open()) {
            route.wayland = keyboard.get();
            route.text = std::move(keyboard);
            route.logLine = "lanmo: typing through the Wayland compositor's virtual keyboard "
                            "(zwp_virtual_keyboard_v1)";
            return route;
        }
    }
    auto x11 = platform::x11::X11TextRoute::Open();
    if (!x11)
        return std::nullopt;
    route.x11 = x11.get();
    route.text = std::move(x11);
    route.onlyX11Programs = wayland;
    route.logLine = wayland ? "lanmo: this Wayland compositor offers no virtual keyboard; typing "
                              "through XTEST reaches X11 programs only"
                            : "lanmo: typing through XTEST on the X server";
    return route;
}

} // namespace lanmo::app
