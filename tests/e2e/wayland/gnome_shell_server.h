#pragma once

// GNOME Shell run headless (a virtual monitor, Xwayland, the IBus it starts
// itself) in private mount, PID and network namespaces, as `nobody` when
// the test runs as root, else as the test's user (in a user namespace of
// its own, nested in the one whose root made the others). What this needs
// on the machine:
//   - /tmp/.X11-unix made beforehand with mode 1777 (Mutter makes it 1755
//     and then refuses it);
//   - a tmpfs over /run/systemd (the shell's login-manager code fails on
//     the host's seats folder);
//   - a private, empty system bus (a status indicator throws otherwise and
//     the shell's start aborts), and a private session bus whose socket the
//     test reaches by path.
// Settings come from a keyfile written before the start: the input sources
// given, no hot corner, no animations.

#include "child_process.h"
#include "desktop.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lanmo::e2e {

class GnomeShellServer {
public:
    struct Options {
        // Where ibus-daemon finds our engines, besides IBus's own components.
        std::vector<std::filesystem::path> ibusComponents;
        // GNOME's input sources, the first active: {"ibus", "lanmo"}, {"xkb", "us"}.
        std::vector<std::pair<std::string, std::string>> inputSources{{"xkb", "us"}};
    };

    // Empty when this machine can run it; else why not (no namespaces for
    // this user, say), for a test to skip with.
    static std::string CannotRunHere();

    // Throws if the shell does not start (its log in the message).
    explicit GnomeShellServer(const Options& options);
    ~GnomeShellServer();
    GnomeShellServer(const GnomeShellServer&) = delete;
    GnomeShellServer& operator=(const GnomeShellServer&) = delete;

    std::filesystem::path WaylandSocket() const { return tmp_ / "run" / "wayland-0"; }
    // Xwayland's display, linked under the host's /tmp/.X11-unix; its
    // cookie is this process's XAUTHORITY while the server runs.
    const std::string& DisplayName() const { return display_->Name(); }
    // The session bus's address, for D-Bus clients outside the namespaces.
    std::string SessionBus() const { return "unix:path=" + (tmp_ / "session-bus").string(); }
    // A folder both sides can write: /tmp inside the namespaces.
    const std::filesystem::path& SharedFolder() const { return tmp_; }
    // The command that runs `argv` inside the session as its user does:
    // in its namespaces (IBus's socket is an abstract one of its network
    // namespace), as its user, with the session's variables and `env`.
    std::vector<std::string> InSession(const std::vector<std::string>& argv,
                                       const std::map<std::string, std::string>& env) const;
    // The session user's home folder, as seen from outside.
    std::filesystem::path Home() const { return tmp_ / "home"; }
    // What the shell and ibus-daemon, which it started, wrote. (Engines'
    // output does not come here: ibus-daemon throws it away.)
    std::string Log() const;

private:
    std::filesystem::path base_, tmp_;
    std::unique_ptr<ChildProcess> shell_;
    std::unique_ptr<LinkedDisplay> display_;
    std::string cookieInside_; // Xwayland's cookie file, as the session sees it
    int namespacesLeader_ = 0;
    std::string oldXauthority_;
    bool hadXauthority_ = false;
};

} // namespace lanmo::e2e
