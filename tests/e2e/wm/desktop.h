#pragma once

// A desktop to put the panel on: an X server run by one window manager.
// Most run on Xvfb; sway runs headless with its own XWayland.

#include "child_process.h"
#include "panel_session.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lanmo::e2e {

struct WindowManagerCase {
    const char* name;
    std::vector<std::string> argv; // argv[0] is looked up on PATH
    bool wayland = false;          // sway: XWayland instead of Xvfb
};

// Every manager the tests try, installed or not.
const std::vector<WindowManagerCase>& WindowManagers();
bool OnPath(const std::string& program);

// An X server's socket from a private namespace, linked into the machine's
// /tmp/.X11-unix under a display number in [first, last) that nobody holds,
// its lock taken as X servers take it; both go with the object.
class LinkedDisplay {
public:
    LinkedDisplay(const std::filesystem::path& socket, int first, int last);
    ~LinkedDisplay();
    LinkedDisplay(const LinkedDisplay&) = delete;
    LinkedDisplay& operator=(const LinkedDisplay&) = delete;

    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::filesystem::path link_, lock_;
};

// sway in its own mount and network namespaces (wlroots takes X displays
// :0 to :32 only, which other tests' servers may hold), run as an ordinary
// user since it refuses root; its XWayland socket is linked into the
// machine's /tmp/.X11-unix under a free display number.
class SwayServer {
public:
    SwayServer();
    ~SwayServer();
    SwayServer(const SwayServer&) = delete;
    SwayServer& operator=(const SwayServer&) = delete;

    const std::string& DisplayName() const { return display_->Name(); }
    // The compositor's socket, for Wayland programs outside its namespaces.
    std::filesystem::path WaylandSocket() const;
    // Runs one swaymsg command; true if sway accepted it.
    bool Command(const std::string& command);
    // swaymsg -t get_tree, as JSON text.
    std::string Tree();
    // The compositor's picture (grim), a PNG path under the temp dir.
    std::string Screenshot(const std::string& name);

private:
    std::filesystem::path base_;
    std::unique_ptr<ChildProcess> sway_;
    std::unique_ptr<LinkedDisplay> display_;
};

// The panel on a desktop of one window manager.
class Desktop {
public:
    explicit Desktop(const WindowManagerCase& manager);
    ~Desktop();

    PanelSession& Panel() { return *panel_; }
    XSession& X() { return panel_->session; }
    SwayServer* Sway() { return sway_.get(); }
    // A click as the user makes it: through the compositor under sway,
    // through the X server elsewhere.
    void Click(Spot inPanel);
    // A press on a panel spot, a move by (dx, dy), a release.
    void Drag(Spot inPanel, int dx, int dy);

private:
    void StartManager(const WindowManagerCase& manager);

    std::unique_ptr<SwayServer> sway_;
    std::unique_ptr<PanelSession> panel_;
    std::unique_ptr<ChildProcess> manager_;
    std::filesystem::path config_;
};

} // namespace lanmo::e2e
