#include "desktop.h"

#include <X11/Xatom.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace lanmo::e2e {

namespace fs = std::filesystem;

const std::vector<WindowManagerCase>& WindowManagers() {
    static const std::vector<WindowManagerCase> all{
        {"openbox", {"openbox", "--sm-disable"}},
        {"xfwm4", {"dbus-run-session", "xfwm4", "--compositor=off", "--sm-client-disable"}},
        {"fluxbox", {"fluxbox"}},
        {"icewm", {"icewm"}},
        {"i3", {"i3", "-c", "%config%"}},
        {"metacity", {"metacity", "--compositor=none"}},
        {"kwin_x11", {"dbus-run-session", "kwin_x11"}},
        {"sway", {"sway"}, true},
    };
    return all;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

namespace {

bool ManagerIsUp(Display* x) {
    auto check = [x](Window w) -> Window {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        Window value = 0;
        if (XGetWindowProperty(x, w, XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                               XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
            data && items == 1)
            value = reinterpret_cast<unsigned long*>(data)[0];
        if (data)
            XFree(data);
        return value;
    };
    const Window child = check(DefaultRootWindow(x));
    return child && check(child) == child;
}

void Write(const fs::path& file, const std::string& text, fs::perms perms) {
    std::ofstream(file) << text;
    fs::permissions(file, perms);
}

std::string Run(const std::vector<std::string>& argv) {
    ChildProcess run(argv, {}, true);
    std::string out;
    while (const auto line = run.ReadLine(10s))
        out += *line + "\n";
    run.WaitExit();
    return out;
}

} // namespace

SwayServer::SwayServer() {
    char dir[] = "/tmp/lanmo-sway-XXXXXX";
    if (!::mkdtemp(dir))
        throw std::runtime_error("mkdtemp");
    base_ = dir;
    // Inside the namespaces this folder is /tmp.
    const fs::path tmp = base_ / "tmp";
    fs::create_directories(tmp / "run");
    fs::create_directories(tmp / "home");
    fs::permissions(base_, fs::perms::all);
    fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);
    const bool root = ::getuid() == 0;
    constexpr int kUser = 65534; // nobody
    if (root) {
        ::chown((tmp / "run").c_str(), kUser, kUser);
        ::chown((tmp / "home").c_str(), kUser, kUser);
    }
    fs::permissions(tmp / "run", fs::perms::owner_all);
    // This XWayland refuses local clients of other users without -ac.
    Write(tmp / "xwayland", "#!/bin/sh\nexec Xwayland \"$@\" -ac\n",
          fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
              fs::perms::others_read | fs::perms::others_exec);
    Write(tmp / "config",
          "xwayland force\n"
          "output HEADLESS-1 resolution 1280x800 position 0 0\n"
          "focus_on_window_activation focus\n",
          fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read |
              fs::perms::group_read);
    std::string start = "mount --bind '" + tmp.string() + "' /tmp || exit 1\nexec ";
    if (root)
        start += "setpriv --reuid=" + std::to_string(kUser) + " --regid=" + std::to_string(kUser) +
                 " --clear-groups ";
    start += "env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/run "
             "WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "
             "WLR_XWAYLAND=/tmp/xwayland sway -c /tmp/config\n";
    Write(base_ / "start", "#!/bin/sh\n" + start, fs::perms::owner_all);
    std::vector<std::string> argv{"unshare", "-m", "-n", "--propagation", "private"};
    if (!root)
        argv = {"unshare", "--map-current-user", "-m", "-n", "--propagation", "private"};
    argv.push_back((base_ / "start").string());
    sway_ = std::make_unique<ChildProcess>(argv);

    fs::path socket;
    WaitFor(
        [&] {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(tmp / ".X11-unix", ec))
                socket = e.path();
            return !socket.empty();
        },
        30s);
    if (socket.empty())
        throw std::runtime_error("sway's XWayland did not start");
    display_ = std::make_unique<LinkedDisplay>(socket, 200, 400);
    Display* probe = nullptr;
    WaitFor([&] { return (probe = XOpenDisplay(DisplayName().c_str())) != nullptr; }, 30s);
    if (!probe)
        throw std::runtime_error("cannot open sway's XWayland");
    const bool up = WaitFor([&] { return ManagerIsUp(probe); }, 30s);
    XCloseDisplay(probe);
    if (!up)
        throw std::runtime_error("sway's window manager did not start");
}

SwayServer::~SwayServer() {
    sway_.reset();
    std::error_code ec;
    fs::remove_all(base_, ec);
}

LinkedDisplay::LinkedDisplay(const fs::path& socket, int first, int last) {
    for (int n = first; n < last && name_.empty(); ++n) {
        const fs::path lock = "/tmp/.X" + std::to_string(n) + "-lock";
        const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
        if (fd < 0)
            continue;
        char pid[16];
        const int len = std::snprintf(pid, sizeof pid, "%10d\n", int(::getpid()));
        (void)!::write(fd, pid, len);
        ::close(fd);
        const fs::path link = "/tmp/.X11-unix/X" + std::to_string(n);
        std::error_code ec;
        fs::create_directories("/tmp/.X11-unix", ec);
        fs::create_symlink(socket, link, ec);
        if (ec) {
            fs::remove(lock, ec);
            continue;
        }
        lock_ = lock;
        link_ = link;
        name_ = ":" + std::to_string(n);
    }
    if (name_.empty())
        throw std::runtime_error("no free display number");
}

LinkedDisplay::~LinkedDisplay() {
    std::error_code ec;
    fs::remove(link_, ec);
    fs::remove(lock_, ec);
}

namespace {
std::vector<std::string> Swaymsg(const fs::path& run) {
    std::string socket;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(run, ec))
        if (e.path().filename().string().starts_with("sway-ipc."))
            socket = e.path().string();
    return {"swaymsg", "-s", socket};
}
} // namespace

std::filesystem::path SwayServer::WaylandSocket() const {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(base_ / "tmp" / "run", ec)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("wayland-") && !name.ends_with(".lock"))
            return e.path();
    }
    return {};
}

bool SwayServer::Command(const std::string& command) {
    auto argv = Swaymsg(base_ / "tmp" / "run");
    argv.push_back(command);
    return Run(argv).find("\"success\": true") != std::string::npos;
}

std::string SwayServer::Tree() {
    auto argv = Swaymsg(base_ / "tmp" / "run");
    argv.insert(argv.end(), {"-t", "get_tree"});
    return Run(argv);
}

std::string SwayServer::Screenshot(const std::string& name) {
    const std::string path = (fs::temp_directory_path() / ("lanmo-e2e-" + name + ".png")).string();
    Run({"env", "WAYLAND_DISPLAY=" + WaylandSocket().string(), "grim", path});
    return path;
}

Desktop::Desktop(const WindowManagerCase& manager) {
    if (manager.wayland) {
        sway_ = std::make_unique<SwayServer>();
        panel_ = std::make_unique<PanelSession>(ExistingServer{sway_->DisplayName()});
    } else {
        panel_ = std::make_unique<PanelSession>(false);
        StartManager(manager);
    }
}

Desktop::~Desktop() {
    manager_.reset();
    panel_.reset();
    sway_.reset();
    std::error_code ec;
    if (!config_.empty())
        fs::remove(config_, ec);
}

void Desktop::StartManager(const WindowManagerCase& manager) {
    std::vector<std::string> argv = manager.argv;
    for (auto& arg : argv)
        if (arg == "%config%") {
            // i3 asks for a configuration through a wizard unless given one.
            config_ = fs::temp_directory_path() /
                      ("lanmo-wm-" + std::to_string(::getpid()) + "-" + manager.name + ".conf");
            std::ofstream(config_) << "# i3 config file (v4)\nfont pango:monospace 8\n";
            arg = config_.string();
        }
    manager_ = std::make_unique<ChildProcess>(argv, panel_->Env());
    if (!WaitFor([&] { return ManagerIsUp(X().X()); }, 60s))
        throw std::runtime_error(std::string(manager.name) + " did not start");
}

void Desktop::Click(Spot inPanel) {
    const Spot o = panel_->Origin();
    if (!sway_) {
        panel_->Click(inPanel);
        return;
    }
    // The headless seat has no pointer device, so sway's button reaches no
    // X client: sway makes its focus decision on it, and the button itself
    // goes through XWayland's XTEST, as the compositor would forward it.
    const std::string x = std::to_string(o.x + inPanel.x), y = std::to_string(o.y + inPanel.y);
    sway_->Command("seat - cursor set " + x + " " + y);
    sway_->Command("seat - cursor press button1");
    sway_->Command("seat - cursor release button1");
    panel_->Xdotool({"mousemove", x, y, "click", "1"});
}

void Desktop::Drag(Spot inPanel, int dx, int dy) {
    const Spot o = panel_->Origin();
    const std::string x = std::to_string(o.x + inPanel.x), y = std::to_string(o.y + inPanel.y);
    if (!sway_) {
        panel_->Xdotool({"mousemove", x, y, "mousedown", "1", "mousemove_relative", "--",
                         std::to_string(dx), std::to_string(dy), "mouseup", "1"});
        return;
    }
    sway_->Command("seat - cursor set " + x + " " + y);
    sway_->Command("seat - cursor press button1");
    sway_->Command("seat - cursor release button1");
    panel_->Xdotool({"mousemove", x, y, "mousedown", "1", "mousemove_relative", "--",
                     std::to_string(dx), std::to_string(dy), "mouseup", "1"});
}

} // namespace lanmo::e2e
