#include "kwin_server.h"

#include "x_session.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>

namespace lanmo::e2e {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

KWinServer::KWinServer(const std::vector<std::string>& program,
                       const std::map<std::string, std::string>& env, Start how) {
    char dir[] = "/tmp/lanmo-kwin-XXXXXX";
    if (!::mkdtemp(dir))
        throw std::runtime_error("mkdtemp");
    base_ = dir;
    fs::create_directories(base_ / "run");
    fs::create_directories(base_ / "home");
    fs::permissions(base_ / "run", fs::perms::owner_all);
    // A copy without the file capability Debian gives it, which a container
    // may not grant (exec fails with EPERM).
    fs::copy_file("/usr/bin/kwin_wayland", base_ / "kwin_wayland");
    // The program records what KWin gave it, then runs with ours added.
    std::string start = "#!/bin/sh\nenv > " + Quoted((base_ / "im.env").string()) + "\nexec env";
    for (const auto& [name, value] : env)
        start += " " + Quoted(name + "=" + value);
    for (const auto& arg : program)
        start += " " + Quoted(arg);
    start += "\n";
    {
        std::ofstream out(base_ / "im");
        out << start;
    }
    fs::permissions(base_ / "im", fs::perms::owner_all);
    kwin_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "env", "-i", "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + (base_ / "home").string(),
        "XDG_RUNTIME_DIR=" + (base_ / "run").string(), (base_ / "kwin_wayland").string(),
        "--virtual", "--xwayland", "--socket", "wayland-0", "--width", "1280", "--height", "800",
        "--no-lockscreen", "--no-global-shortcuts",
        how == Start::AsInputMethod ? "--inputmethod" : "--exit-with-session",
        (base_ / "im").string()});
    if (!WaitFor([&] { return fs::exists(WaylandSocket()); }, 60s))
        throw std::runtime_error("KWin did not start");
}

KWinServer::~KWinServer() {
    kwin_.reset();
    std::error_code ec;
    fs::remove_all(base_, ec);
}

std::string KWinServer::DisplayName() const {
    std::ifstream in(base_ / "im.env");
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with("DISPLAY="))
            return line.substr(8);
    return {};
}

} // namespace lanmo::e2e
