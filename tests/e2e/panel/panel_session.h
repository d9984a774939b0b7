#pragma once

// The real panel started as a user starts it, on a private X server with
// openbox, and clicked with xdotool at spots given in panel coordinates.

#include "child_process.h"
#include "panel_window.h"
#include "x_session.h"

#include <memory>
#include <string>
#include <vector>

namespace lanmo::e2e {

// A point in the panel (356 × 237): the head row is 22 high, the input row
// starts at y 48, the grids area at y 82.
struct Spot {
    int x, y;
};

class PanelSession {
public:
    PanelSession() = default;
    // A bare X server for a window manager of the test's choice.
    explicit PanelSession(bool withWindowManager) : session(withWindowManager) {}
    explicit PanelSession(const ExistingServer& server) : session(server) {}

    std::map<std::string, std::string> Env() const {
        auto env = home_.Env(session.Env());
        for (const auto& [name, value] : extraEnv)
            env[name] = value;
        return env;
    }

    std::unique_ptr<ChildProcess> StartPanel();
    // Starts the panel and waits until it has loaded and shows; 0 if it
    // did not.
    Window Start();

    std::string Picture();
    Spot Origin();
    bool Mapped();

    void Xdotool(const std::vector<std::string>& args);
    // Moves the pointer there, then clicks (xdotool's click options, such as
    // "--repeat", "3", "--delay", "100", go before the button).
    void Click(Spot spot, int button = 1, const std::vector<std::string>& options = {});

    XSession session;
    Window window_ = 0;
    // More for the panel's environment (a Wayland session's variables).
    std::map<std::string, std::string> extraEnv;

private:
    PrivateHome home_{"lanmo-e2e"};
    std::unique_ptr<ChildProcess> panel_;
};

} // namespace lanmo::e2e
