#pragma once

// Programs to type into under headless sway, each running natively on
// Wayland (foot, GTK 3, GTK 4, a Qt 6 line edit) or under its XWayland
// (xterm). Each reports what a reader of it sees: its text, a Return as a
// line end, a Backspace having erased the character before it.

#include "child_process.h"
#include "desktop.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lanmo::e2e {

class WaylandTarget {
public:
    virtual ~WaylandTarget() = default;
    virtual std::string Typed() = 0;
    // Its name in the compositor's tree (app_id, or the X class).
    virtual std::string Name() const = 0;
    // Waits until Typed() is exactly this.
    bool Shows(const std::string& expected, std::chrono::seconds timeout = 30s);
    // Waits until the program reports its window active (the GTK and Qt
    // targets do; the terminals throw).
    virtual bool WaitUntilActive();
    // Waits until the program reports this line (the GTK and Qt targets
    // report; the terminals throw).
    virtual bool WaitUntilSaid(const std::string& line, std::chrono::seconds timeout = 60s);
};

// kind: "foot", "gtk3", "gtk4", "qt6" or "xterm". Throws if the program does
// not come up holding the focus. Start the typing keyboard first: a seat
// with no keyboard activates no window.
std::unique_ptr<WaylandTarget> StartWaylandTarget(const std::string& kind, SwayServer& sway);
// The same on any compositor's socket, without waiting for the focus.
std::unique_ptr<WaylandTarget> StartWaylandTarget(const std::string& kind,
                                                  const std::filesystem::path& socket);

// Turns a program's command and variables into the command that runs it
// where the test wants it (inside a desktop session's namespaces, say).
using TargetLauncher = std::function<std::vector<std::string>(
    const std::vector<std::string>&, const std::map<std::string, std::string>&)>;
// A program run by `launch` with no variables of the test's: "gtk4" and
// "qt6" native on Wayland, "gtk3-x11" an X program reaching the input
// method through XIM. Waits for nothing.
std::unique_ptr<WaylandTarget> StartLaunchedTarget(const std::string& kind,
                                                   const TargetLauncher& launch);

// GTK 4 with two entries between which the focus moves `switches` times
// once its window is active, ending in the first, which reports its text;
// WaitUntilSaid("switched") waits for the last move.
std::unique_ptr<WaylandTarget> StartFocusSwitchingGtk4(const std::filesystem::path& socket,
                                                       int switches);

// The app_id (or X class) of the view that holds sway's focus; empty if none.
std::string FocusedView(SwayServer& sway);

// A terminal's raw input as a reader of it sees it: DEL erases the last
// character, CR ends the line.
std::string CookedTerminalInput(const std::string& raw);

} // namespace lanmo::e2e
