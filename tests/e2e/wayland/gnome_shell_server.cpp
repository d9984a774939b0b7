#include "gnome_shell_server.h"

#include "x_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lanmo::e2e {

namespace fs = std::filesystem;

namespace {

constexpr int kNobody = 65534;

// IBUS_COMPONENT_PATH replaces IBus's own folder, and ibus-daemon exits at
// once when it finds no config component (ibus-dconf) there.
constexpr char kSystemComponents[] = "/usr/share/ibus/component";

void Write(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A session bus (or the system bus) of the namespaces, reachable by path;
// any user may connect, as the test runs as another user than the shell.
std::string BusConfig(const std::string& type, const std::string& socket) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>" +
           type + "</type><listen>unix:path=" + socket + "</listen><auth>EXTERNAL</auth>" +
           (type == "session" ? "<standard_session_servicedirs/>" : "") +
           "<policy context=\"default\"><allow user=\"*\"/>"
           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
           "<allow own=\"*\"/></policy></busconfig>\n";
}

// Without root, the namespaces are made as root of a user namespace of our
// own (mount refuses anyone else), and the session then runs in a nested
// one as the test's user again: D-Bus peers outside and inside then agree
// on the user id, as EXTERNAL authentication needs.
std::string AsTheUserAgain() {
    return "unshare --map-user=" + std::to_string(::getuid()) +
           " --map-group=" + std::to_string(::getgid());
}

std::string ComponentPath(const std::vector<fs::path>& folders) {
    std::string path;
    for (const fs::path& folder : folders)
        path += folder.string() + ":";
    return path + kSystemComponents;
}

std::string Settings(const GnomeShellServer::Options& options) {
    std::string sources;
    for (const auto& [kind, name] : options.inputSources)
        sources += (sources.empty() ? "" : ", ") + std::string("('") + kind + "', '" + name + "')";
    return "[org/gnome/desktop/input-sources]\nsources=[" + sources +
           "]\n\n[org/gnome/desktop/interface]\nenable-hot-corners=false\n"
           "enable-animations=false\n";
}

} // namespace

std::string GnomeShellServer::CannotRunHere() {
    if (!fs::exists("/usr/bin/gnome-shell"))
        return "gnome-shell is not installed (scripts/setup-deps installs it)";
    const bool root = ::getuid() == 0;
    std::vector<std::string> probe{"unshare", "-m", "-n", "-p", "-f"};
    if (!root) {
        probe.insert(probe.begin() + 1, "--map-root-user");
        probe.push_back("sh");
        probe.push_back("-c");
        probe.push_back(AsTheUserAgain() + " true");
    } else {
        probe.push_back("true");
    }
    ChildProcess trial(probe);
    const auto status = trial.WaitExit(10s);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        return "this machine does not let this user make mount, network and PID namespaces";
    return {};
}

GnomeShellServer::GnomeShellServer(const Options& options) {
    char dir[] = "/tmp/lanmo-gnome-XXXXXX";
    if (!::mkdtemp(dir))
        throw std::runtime_error("mkdtemp");
    base_ = dir;
    tmp_ = base_ / "tmp"; // /tmp inside the namespaces
    const bool root = ::getuid() == 0;
    fs::create_directories(tmp_ / "run");
    fs::create_directories(tmp_ / "home" / ".config" / "glib-2.0" / "settings");
    fs::create_directories(tmp_ / ".X11-unix");
    fs::permissions(base_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    for (const fs::path& open : {tmp_, tmp_ / ".X11-unix"})
        fs::permissions(open, fs::perms::all | fs::perms::sticky_bit);
    Write(tmp_ / "home" / ".config" / "glib-2.0" / "settings" / "keyfile", Settings(options));
    Write(tmp_ / "session.conf", BusConfig("session", "/tmp/session-bus"));
    Write(tmp_ / "system.conf", BusConfig("system", "/tmp/system-bus"));
    if (root)
        for (const auto& e : fs::recursive_directory_iterator(tmp_ / "home"))
            (void)!::chown(e.path().c_str(), kNobody, kNobody);
    if (root) {
        (void)!::chown((tmp_ / "run").c_str(), kNobody, kNobody);
        (void)!::chown((tmp_ / "home").c_str(), kNobody, kNobody);
    }
    fs::permissions(tmp_ / "run", fs::perms::owner_all);

    std::string start = "mount --bind " + Quoted(tmp_.string()) +
                        " /tmp || exit 1\n"
                        "mount -t tmpfs tmpfs /run/systemd || exit 1\n"
                        "ip link set lo up 2>/dev/null\n"
                        "exec ";
    if (root)
        start += "setpriv --reuid=" + std::to_string(kNobody) +
                 " --regid=" + std::to_string(kNobody) + " --clear-groups ";
    else
        start += AsTheUserAgain() + " ";
    // Changing the user clears the death signal unshare --kill-child set:
    // set it again, or a test killed midway leaves the whole session running.
    start += "setpriv --pdeathsig KILL ";
    start +=
        "env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/run "
        "LANG=C.UTF-8 GSETTINGS_BACKEND=keyfile XDG_SESSION_TYPE=wayland "
        "XDG_CURRENT_DESKTOP=GNOME DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/session-bus "
        "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/tmp/system-bus IBUS_COMPONENT_PATH=" +
        Quoted(ComponentPath(options.ibusComponents)) +
        " sh -c 'dbus-daemon --config-file=/tmp/system.conf --fork && "
        "dbus-daemon --config-file=/tmp/session.conf --fork && "
        "gnome-shell --headless --wayland --virtual-monitor 1280x800 & wait $!' > /tmp/shell.log "
        "2>&1\n";
    Write(base_ / "start", "#!/bin/sh\n" + start);
    fs::permissions(base_ / "start", fs::perms::owner_all);
    // The namespaces' first process ends with the unshare command, and all
    // the session's processes with it. The shell is not that process:
    // ibus-daemon, its child, ends at once when its parent is process 1.
    std::vector<std::string> argv{"unshare",       "-m",     "-n", "-p", "-f", "--kill-child",
                                  "--propagation", "private"};
    if (!root)
        argv.insert(argv.begin() + 1, "--map-root-user");
    argv.push_back((base_ / "start").string());
    shell_ = std::make_unique<ChildProcess>(argv);

    if (!WaitFor([&] { return Log().find("GNOME Shell started") != std::string::npos; }, 90s))
        throw std::runtime_error("GNOME Shell did not start:\n" + Log());
    fs::path cookie;
    WaitFor(
        [&] {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(tmp_ / "run", ec))
                if (e.path().filename().string().starts_with(".mutter-Xwaylandauth"))
                    cookie = e.path();
            return !cookie.empty() && fs::exists(tmp_ / ".X11-unix" / "X0");
        },
        30s);
    if (cookie.empty())
        throw std::runtime_error("GNOME Shell's Xwayland did not start:\n" + Log());
    fs::copy_file(cookie, base_ / "xauthority");
    cookieInside_ = "/tmp/run/" + cookie.filename().string();
    // The namespaces' first process, the unshare command's only child.
    std::ifstream children("/proc/" + std::to_string(shell_->Pid()) + "/task/" +
                           std::to_string(shell_->Pid()) + "/children");
    if (!(children >> namespacesLeader_))
        throw std::runtime_error("the session's namespaces cannot be found");
    if (const char* old = std::getenv("XAUTHORITY")) {
        hadXauthority_ = true;
        oldXauthority_ = old;
    }
    ::setenv("XAUTHORITY", (base_ / "xauthority").c_str(), 1);
    display_ = std::make_unique<LinkedDisplay>(tmp_ / ".X11-unix" / "X0", 400, 600);
}

GnomeShellServer::~GnomeShellServer() {
    shell_.reset();
    if (hadXauthority_)
        ::setenv("XAUTHORITY", oldXauthority_.c_str(), 1);
    else
        ::unsetenv("XAUTHORITY");
    std::error_code ec;
    fs::remove_all(base_, ec);
}

std::vector<std::string>
GnomeShellServer::InSession(const std::vector<std::string>& argv,
                            const std::map<std::string, std::string>& env) const {
    const bool root = ::getuid() == 0;
    const std::string leader = std::to_string(namespacesLeader_);
    std::vector<std::string> command{"nsenter", "-t", leader, "-m", "-p", "-n"};
    if (root) {
        command.insert(command.end(), {"setpriv", "--reuid=" + std::to_string(kNobody),
                                       "--regid=" + std::to_string(kNobody), "--clear-groups"});
    } else {
        // The other namespaces belong to the outer user namespace, the
        // unshare command's; the session's user is the nested one's.
        command.insert(command.begin() + 1,
                       {"--user=/proc/" + std::to_string(shell_->Pid()) + "/ns/user",
                        "--preserve-credentials"});
        command.insert(command.end(), {"nsenter", "--user=/proc/" + leader + "/ns/user",
                                       "--preserve-credentials"});
    }
    // What a GNOME session gives its programs; Debian's im-config adds the
    // input method variables for IBus.
    command.insert(command.end(),
                   {"env", "-i", "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=/tmp/home",
                    "XDG_RUNTIME_DIR=/tmp/run", "LANG=C.UTF-8", "XDG_SESSION_TYPE=wayland",
                    "XDG_CURRENT_DESKTOP=GNOME",
                    "DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/session-bus",
                    "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "XAUTHORITY=" + cookieInside_,
                    "QT_IM_MODULE=ibus", "XMODIFIERS=@im=ibus"});
    for (const auto& [name, value] : env)
        command.push_back(name + "=" + value);
    command.insert(command.end(), argv.begin(), argv.end());
    return command;
}

std::string GnomeShellServer::Log() const {
    std::ifstream in(tmp_ / "shell.log", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace lanmo::e2e
