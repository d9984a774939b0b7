#include "app/typing_route.h"

#ifdef LANMO_HAVE_IBUS
#include "platform/ibus/ibus_engine_typist.h"
#endif

#include <cstdlib>
#include <string_view>

namespace lanmo::app {

namespace {

bool WaylandSession() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (display && *display) || (type && std::string_view(type) == "wayland");
}

// XDG_CURRENT_DESKTOP is a colon-separated list ("ubuntu:GNOME").
bool GnomeSession() {
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    if (!desktops)
        return false;
    std::string_view rest = desktops;
    while (!rest.empty()) {
        const auto end = rest.find(':');
        if (rest.substr(0, end) == "GNOME")
            return true;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return false;
}

std::optional<TypingRoute> IBusRoute(std::string& why) {
#ifdef LANMO_HAVE_IBUS
    auto engine = platform::ibus::IBusEngineTypist::Connect();
    if (!engine) {
        why = "lanmo: ibus-daemon cannot be reached, or another engine process holds the name "
              "org.freedesktop.IBus.Lanmo\n";
        return std::nullopt;
    }
    TypingRoute route;
    auto* typist = engine.get();
    auto text = std::make_unique<platform::wayland::WaylandTextRoute>(std::move(engine));
    route.wayland = text.get();
    route.text = std::move(text);
    route.followEngine = [typist](std::function<void(bool)> changed) {
        typist->FollowEnabled(std::move(changed));
    };
    route.logLine = "lanmo: typing as an IBus engine (started by ibus-daemon)";
    return route;
#else
    why = "lanmo: this build has no IBus engine (built without LANMO_IBUS)\n";
    return std::nullopt;
#endif
}

constexpr bool kIBusBuilt =
#ifdef LANMO_HAVE_IBUS
    true;
#else
    false;
#endif

} // namespace

std::optional<TypingRoute> ChooseTypingRoute(bool asIBusEngine, std::string& why) {
    // Started by ibus-daemon from our component file: GNOME Shell commits
    // what the engine commits into the focused field.
    if (asIBusEngine)
        return IBusRoute(why);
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
    if (!x11) {
        why = "lanmo: the X display cannot be opened or lacks the XTEST extension\n";
        return std::nullopt;
    }
    route.x11 = x11.get();
    route.text = std::move(x11);
    route.onlyX11Programs = wayland;
    route.gnomeWithoutEngine = wayland && kIBusBuilt && GnomeSession();
    route.logLine = route.gnomeWithoutEngine
                        ? "lanmo: GNOME offers no virtual keyboard; typing through XTEST reaches "
                          "X11 programs only until 岚墨输入法 is added as an input source (IBus)"
                    : wayland ? "lanmo: this Wayland compositor offers no virtual keyboard; typing "
                                "through XTEST reaches X11 programs only"
                              : "lanmo: typing through XTEST on the X server";
    return route;
}

} // namespace lanmo::app
