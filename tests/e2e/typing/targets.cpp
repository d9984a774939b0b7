#include "targets.h"

#include "browser_target.h"
#include "gtk_target.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace lanmo::e2e {

namespace fs = std::filesystem;

XtermTarget::XtermTarget(XSession& session, bool raw) {
    file_ = fs::temp_directory_path() /
            ("lanmo-xterm-" + std::to_string(::getpid()) + "-" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".txt");
    // The line discipline erases whole UTF-8 characters (iutf8); cat writes
    // every finished line to the file.
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"xterm", "-u8", "-class", "LanmoXterm", "-e", "sh", "-c",
                                 raw ? "stty raw -echo; exec cat > \"$0\""
                                     : "stty iutf8; exec cat > \"$0\"",
                                 file_.string()},
        session.Env());
    client_ = session.WaitForActive("LanmoXterm");
    if (!client_)
        throw std::runtime_error("xterm did not come up active");
    WaitFor([this] { return fs::exists(file_); });
}

XtermTarget::~XtermTarget() {
    process_.reset();
    std::error_code ignored;
    fs::remove(file_, ignored);
}

std::string XtermTarget::Received() {
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool XtermTarget::ReceivedLine(const std::string& expected) {
    // Give a wrong or partial line the same chance to show up before failing.
    return WaitFor([&] { return Received() == expected + "\n"; }, 30s);
}

LineEditTarget::LineEditTarget(XSession& session) {
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{LANMO_LINE_EDIT_TARGET},
                                              session.Env(), true);
    if (process_->ReadLine(60s) != "ready")
        throw std::runtime_error("line edit target did not start");
    // Qt names the window's class after the executable.
    client_ = session.WaitForActive(fs::path(LANMO_LINE_EDIT_TARGET).filename().string());
    if (!client_)
        throw std::runtime_error("line edit did not come up active");
}

void LineEditTarget::ReadAvailable(std::chrono::milliseconds timeout) {
    while (const auto line = process_->ReadLine(timeout)) {
        if (line->starts_with("text:"))
            text_ = line->substr(5);
        else if (*line == "return")
            ++returns_;
        timeout = 0ms;
    }
}

const std::string& LineEditTarget::CurrentText() {
    ReadAvailable(0ms);
    return text_;
}

bool LineEditTarget::ReceivedLine(const std::string& expected) {
    return WaitFor(
        [&] {
            ReadAvailable(50ms);
            return returns_ == 1 && text_ == expected;
        },
        30s);
}

std::unique_ptr<Target> StartTarget(const std::string& kind, XSession& session) {
    if (kind == "xterm")
        return std::make_unique<XtermTarget>(session);
    if (kind == "chromium" || kind == "firefox")
        return std::make_unique<BrowserTarget>(kind, session);
    if (kind == "gtk3" || kind == "gtk4")
        return std::make_unique<GtkTarget>(kind == "gtk3" ? 3 : 4, session);
    return std::make_unique<LineEditTarget>(session);
}

} // namespace lanmo::e2e
