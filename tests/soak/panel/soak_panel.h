#pragma once

// The real panel under a private X session, driven at speed: pointer events
// go straight through XTEST on a connection of our own, and a ping through
// the panel's event loop tells when it has caught up with them.

#include "child_process.h"
#include "panel_window.h"
#include "x_session.h"

#include <X11/Xlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace lanmo::soak {

struct Spot {
    int x, y;
};

class SoakPanel {
public:
    explicit SoakPanel(e2e::XSession& session);
    ~SoakPanel();
    SoakPanel(const SoakPanel&) = delete;
    SoakPanel& operator=(const SoakPanel&) = delete;

    // Starts the program and waits until the panel shows and has loaded.
    bool Start();
    pid_t Pid() const { return process_->Pid(); }
    bool Running();
    Window PanelWindow() const { return window_; }

    // Pointer events at panel coordinates; queued until Flush or Ping.
    void Click(Spot spot);
    void Press(Spot spot);
    void MoveTo(Spot spot);
    void Release();
    void Flush();

    // A round trip through the panel's event loop: true once the panel has
    // answered a ping sent after every event queued so far.
    bool Ping(std::chrono::milliseconds timeout);

private:
    Spot Origin();

    e2e::XSession& session_;
    e2e::PrivateHome home_;
    std::unique_ptr<e2e::ChildProcess> process_;
    Display* input_ = nullptr; // XTEST and the ping, apart from the session's connection
    Window window_ = 0;
    Spot origin_{0, 0};
    long pings_ = 0;
};

} // namespace lanmo::soak
