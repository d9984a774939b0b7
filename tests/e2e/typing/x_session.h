#pragma once

// A private X session for one test: Xvfb on a free display (it picks the
// number itself), optionally openbox, and a connection of the test's own for
// looking at windows and the focus.

#include "child_process.h"

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lanmo::e2e {

// Polls until the condition holds or the timeout passes.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 20s);

// An X server that another process runs (a Wayland compositor's XWayland);
// the name may be a socket's path, as xcb accepts.
struct ExistingServer {
    std::string displayName;
};

class XSession {
public:
    explicit XSession(const ExistingServer& server);
    // screen: Xvfb's one screen, width x height x depth.
    explicit XSession(bool withWindowManager = true, const std::string& screen = "1280x800x24");
    ~XSession();

    const std::string& DisplayName() const { return displayName_; }
    Display* X() const { return display_; }
    std::map<std::string, std::string> Env() const;

    void StartWindowManager();
    // Ends openbox as a crash would, leaving its root properties behind.
    void KillWindowManager();
    // Ends Xvfb as a crash would; the test's own connection is closed first,
    // so nothing of the test touches a dead server.
    void KillServer();

    Window ActiveWindow();                         // _NET_ACTIVE_WINDOW, 0 if none
    Window FocusClient();                          // client window holding the X input focus
    Window ClientOf(Window window);                // nearest window with WM_STATE
    Window FindClient(const std::string& wmClass); // a mapped client window of that class
    // Waits until a client of this class exists and is the active window.
    Window WaitForActive(const std::string& wmClass);
    void Activate(Window client); // _NET_ACTIVE_WINDOW request, as a pager would
    // Runs xdotool on this display; returns once its last press or release
    // has reached the server.
    void Xdotool(const std::vector<std::string>& args);
    std::string Screenshot(const std::string& name); // PNG path under the temp dir
    // Whether the server has the pointer there (root coordinates) by now.
    bool PointerAt(int x, int y);

private:
    struct Pointer {
        int x = 0, y = 0;
        unsigned int mask = 0;
    };
    Pointer QueryPointer();
    bool ButtonsUp();

    std::unique_ptr<ChildProcess> xvfb_;
    std::unique_ptr<ChildProcess> windowManager_;
    std::string displayName_;
    Display* display_ = nullptr;
};

} // namespace lanmo::e2e
