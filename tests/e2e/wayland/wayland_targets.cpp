// Qt before Xlib, whose macros (Bool, Status) break Qt's headers.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "wayland_targets.h"

#include "gtk_target.h"
#include "x_session.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>

namespace lanmo::e2e {

namespace fs = std::filesystem;

bool WaylandTarget::WaitUntilActive() {
    throw std::logic_error(Name() + " does not report its activation");
}

bool WaylandTarget::WaitUntilSaid(const std::string&, std::chrono::seconds) {
    throw std::logic_error(Name() + " reports nothing but its input");
}

bool WaylandTarget::Shows(const std::string& expected, std::chrono::seconds timeout) {
    return WaitFor([&] { return Typed() == expected; }, timeout);
}

std::string CookedTerminalInput(const std::string& raw) {
    std::string text;
    for (const char c : raw) {
        if (c == '\x7f') {
            // A whole UTF-8 character: its continuation bytes, then its lead.
            while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xc0) == 0x80)
                text.pop_back();
            if (!text.empty())
                text.pop_back();
        } else {
            text += c == '\r' ? '\n' : c;
        }
    }
    return text;
}

namespace {

// A private runtime folder for a client outside sway's namespaces, which
// reaches the compositor by the socket's full path.
class ClientRuntime {
public:
    ClientRuntime() {
        char dir[] = "/tmp/lanmo-wayland-client-XXXXXX";
        if (!::mkdtemp(dir))
            throw std::runtime_error("mkdtemp");
        path_ = dir;
    }
    ~ClientRuntime() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // The program's own variables, with this folder as its runtime one.
    std::map<std::string, std::string> Env(std::map<std::string, std::string> env) const {
        env["XDG_RUNTIME_DIR"] = path_.string();
        env["LC_ALL"] = "C.UTF-8";
        return env;
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits until the compositor's focus is on the view of this name.
void WaitForFocus(SwayServer& sway, const std::string& name) {
    std::string focused;
    if (!WaitFor([&] { return (focused = FocusedView(sway)) == name; }, 60s))
        throw std::runtime_error(name + " did not come up with the focus (it is on \"" + focused +
                                 "\")");
}

// A program whose stdout reports its text: gtk_entry.py or the line edit
// ("text:…" after every change, "return" for Return).
class ReportingTarget : public WaylandTarget {
public:
    ReportingTarget(std::vector<std::string> argv, std::map<std::string, std::string> env,
                    std::string name, bool returnsInText)
        : name_(std::move(name)), returnsInText_(returnsInText) {
        auto all = runtime_.Env(env);
        process_ = std::make_unique<ChildProcess>(std::move(argv), std::move(all), true);
    }
    std::string Typed() override {
        while (const auto line = process_->ReadLine(0ms)) { // what has arrived
            if (line->starts_with("text:"))
                text_ = UnescapedEntryText(line->substr(5));
            else if (*line == "return")
                ++returns_;
            else if (*line == "active")
                active_ = true;
            else
                said_.insert(*line);
        }
        return returnsInText_ ? text_ : text_ + std::string(std::size_t(returns_), '\n');
    }
    std::string Name() const override { return name_; }
    bool WaitUntilActive() override {
        return WaitFor([&] { return Typed(), active_; }, 60s);
    }
    bool WaitUntilSaid(const std::string& line, std::chrono::seconds timeout) override {
        return WaitFor([&] { return Typed(), said_.contains(line); }, timeout);
    }

private:
    ClientRuntime runtime_;
    bool active_ = false;
    std::set<std::string> said_; // other lines, such as "ready"
    std::string name_;
    bool returnsInText_; // a text view holds its line ends; an entry reports them
    std::unique_ptr<ChildProcess> process_;
    std::string text_;
    int returns_ = 0;
};

// A terminal whose shell writes every byte of its input to a file.
class FootTarget : public WaylandTarget {
public:
    explicit FootTarget(const std::map<std::string, std::string>& env) {
        file_ = runtime_.Path() / "typed";
        process_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"foot", "--app-id", "LanmoFoot", "sh", "-c",
                                     "stty raw -echo; exec cat > \"$0\"", file_.string()},
            runtime_.Env(env));
    }
    std::string Typed() override { return CookedTerminalInput(FileText(file_)); }
    std::string Name() const override { return "LanmoFoot"; }

private:
    ClientRuntime runtime_;
    fs::path file_;
    std::unique_ptr<ChildProcess> process_;
};

class XWaylandXtermTarget : public WaylandTarget {
public:
    explicit XWaylandXtermTarget(const SwayServer& sway)
        : session_(ExistingServer{sway.DisplayName()}), xterm_(session_, true) {}
    std::string Typed() override { return CookedTerminalInput(xterm_.Received()); }
    std::string Name() const override { return "LanmoXterm"; }

private:
    XSession session_;
    XtermTarget xterm_;
};

} // namespace

std::unique_ptr<WaylandTarget> StartWaylandTarget(const std::string& kind, SwayServer& sway) {
    auto target = kind == "xterm" ? std::make_unique<XWaylandXtermTarget>(sway)
                                  : StartWaylandTarget(kind, sway.WaylandSocket());
    WaitForFocus(sway, target->Name());
    return target;
}

std::unique_ptr<WaylandTarget> StartWaylandTarget(const std::string& kind, const fs::path& socket) {
    const std::map<std::string, std::string> wayland{{"WAYLAND_DISPLAY", socket.string()}};
    std::unique_ptr<WaylandTarget> target;
    if (kind == "foot") {
        target = std::make_unique<FootTarget>(wayland);
    } else if (kind == "qt6") {
        auto env = wayland;
        env["QT_QPA_PLATFORM"] = "wayland";
        target = std::make_unique<ReportingTarget>(
            std::vector<std::string>{LANMO_LINE_EDIT_TARGET}, env,
            fs::path(LANMO_LINE_EDIT_TARGET).filename().string(), false);
    } else {
        const bool gtk3 = kind == "gtk3";
        auto env = wayland;
        env["GDK_BACKEND"] = "wayland";
        target = std::make_unique<ReportingTarget>(
            std::vector<std::string>{LANMO_GTK_ENTRY, gtk3 ? "3" : "4"}, env,
            std::string("LanmoGtk") + (gtk3 ? "3" : "4"), gtk3);
    }
    return target;
}

std::unique_ptr<WaylandTarget> StartLaunchedTarget(const std::string& kind,
                                                   const TargetLauncher& launch) {
    if (kind == "qt6")
        return std::make_unique<ReportingTarget>(
            launch({LANMO_LINE_EDIT_TARGET}, {{"QT_QPA_PLATFORM", "wayland"}}),
            std::map<std::string, std::string>{},
            fs::path(LANMO_LINE_EDIT_TARGET).filename().string(), false);
    const bool x11 = kind == "gtk3-x11";
    if (!x11 && kind != "gtk4")
        throw std::invalid_argument("no launched target " + kind);
    std::map<std::string, std::string> env{{"GDK_BACKEND", x11 ? "x11" : "wayland"}};
    if (x11)
        env["GTK_IM_MODULE"] = "xim";
    return std::make_unique<ReportingTarget>(launch({LANMO_GTK_ENTRY, x11 ? "3" : "4"}, env),
                                             std::map<std::string, std::string>{},
                                             std::string("LanmoGtk") + (x11 ? "3" : "4"), x11);
}

std::unique_ptr<WaylandTarget> StartFocusSwitchingGtk4(const fs::path& socket, int switches) {
    return std::make_unique<ReportingTarget>(
        std::vector<std::string>{LANMO_GTK_ENTRY, "4", std::to_string(switches)},
        std::map<std::string, std::string>{{"WAYLAND_DISPLAY", socket.string()},
                                           {"GDK_BACKEND", "wayland"}},
        "LanmoGtk4", false);
}

std::string FocusedView(SwayServer& sway) {
    const QJsonDocument tree = QJsonDocument::fromJson(QByteArray::fromStdString(sway.Tree()));
    std::vector<QJsonObject> nodes{tree.object()};
    while (!nodes.empty()) {
        const QJsonObject node = nodes.back();
        nodes.pop_back();
        if (node.value("focused").toBool() && node.value("type").toString() == "con") {
            const QString appId = node.value("app_id").toString();
            return (appId.isEmpty()
                        ? node.value("window_properties").toObject().value("class").toString()
                        : appId)
                .toStdString();
        }
        for (const char* key : {"nodes", "floating_nodes"})
            for (const QJsonValue child : node.value(key).toArray())
                nodes.push_back(child.toObject());
    }
    return {};
}

} // namespace lanmo::e2e
