#pragma once

// KWin's Wayland session without a screen (--virtual), with its XWayland,
// starting a program: as its input method, as Plasma starts the on-screen
// keyboard the user picked, with a connection of its own ($WAYLAND_SOCKET)
// on which KWin offers the input-method protocol; or as the session's
// program, an ordinary client.

#include "child_process.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lanmo::e2e {

class KWinServer {
public:
    enum class Start { AsInputMethod, AsSession };
    // Throws if KWin does not start. The program's environment is KWin's
    // (its socket, DISPLAY) plus `env`.
    KWinServer(const std::vector<std::string>& program,
               const std::map<std::string, std::string>& env, Start how = Start::AsInputMethod);
    ~KWinServer();
    KWinServer(const KWinServer&) = delete;
    KWinServer& operator=(const KWinServer&) = delete;

    std::filesystem::path WaylandSocket() const { return base_ / "run" / "wayland-0"; }
    // The X display KWin gave the program; empty until it has started.
    std::string DisplayName() const;

private:
    std::filesystem::path base_;
    std::unique_ptr<ChildProcess> kwin_;
};

} // namespace lanmo::e2e
