#include "browser_target.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace lanmo::e2e {

namespace fs = std::filesystem;

namespace {

constexpr char kPage[] = R"(<!doctype html>
<meta charset="utf-8">
<title>ready</title>
<textarea id="t" autofocus style="width:95%;height:80vh;font-size:20px"></textarea>
<script>
const t = document.getElementById('t');
// Titles collapse white space and browsers cut long ones: escape the few
// characters that need it and leave the rest as it is.
const report = () => {
  document.title = 'T' + t.value.replace(/\\/g, '\\\\').replace(/\n/g, '\\n')
                                .replace(/ /g, '\\s').replace(/\t/g, '\\t');
};
t.addEventListener('input', report);
t.focus();
report();
</script>
)";

std::string Title(Display* x, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(x, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    std::string title;
    if (XGetWindowProperty(x, window, name, 0, 1 << 16, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 's' ? ' ' : c == 't' ? '\t' : c;
    }
    return out;
}

std::string Executable(const std::string& kind) {
    return kind == "chromium" ? "/usr/bin/chromium" : "/usr/bin/firefox-esr";
}

} // namespace

bool BrowserTarget::Installed(const std::string& kind) {
    return ::access(Executable(kind).c_str(), X_OK) == 0;
}

BrowserTarget::BrowserTarget(const std::string& kind, XSession& session) : session_(session) {
    folder_ = fs::temp_directory_path() /
              ("lanmo-" + kind + "-" + std::to_string(::getpid()) + "-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder_ / "profile");
    const fs::path page = folder_ / "page.html";
    std::ofstream(page) << kPage;
    const std::string url = "file://" + page.string();
    std::vector<std::string> argv;
    if (kind == "chromium") {
        // One window without tabs; nothing of the closed network is asked.
        argv = {Executable(kind),
                "--no-sandbox",
                "--no-first-run",
                "--disable-gpu",
                "--disable-background-networking",
                "--disable-component-update",
                "--disable-sync",
                "--disable-quic",
                "--password-store=basic",
                "--user-data-dir=" + (folder_ / "profile").string(),
                "--class=LanmoChromium",
                "--app=" + url};
    } else {
        argv = {Executable(kind), "--no-remote",  "--profile", (folder_ / "profile").string(),
                "--class",        "LanmoFirefox", url};
    }
    process_ = std::make_unique<ChildProcess>(argv, session.Env());
    const std::string wmClass = kind == "chromium" ? "LanmoChromium" : "LanmoFirefox";
    client_ = session.WaitForActive(wmClass);
    if (!client_)
        throw std::runtime_error(kind + " did not come up active");
    // The page has loaded and reported its empty text area.
    if (!WaitFor([this] { return Title(session_.X(), client_).rfind('T', 0) == 0; }, 60s))
        throw std::runtime_error(kind + " did not load its page");
    // A browser drops keys for a while after its window shows: wait until a
    // key typed by xdotool arrives, then take back all that arrived.
    const auto keys = [&](const char* name) {
        ChildProcess({"xdotool", "key", name}, session.Env()).WaitExit();
    };
    if (!WaitFor(
            [&] {
                keys("x");
                return WaitFor([&] { return !Received().empty(); }, 1s);
            },
            60s))
        throw std::runtime_error(kind + " takes no keys");
    keys("ctrl+a");
    keys("BackSpace");
    if (!WaitFor([&] { return Received().empty(); }))
        throw std::runtime_error(kind + " kept the keys typed to see it ready");
}

BrowserTarget::~BrowserTarget() {
    process_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string BrowserTarget::Received() {
    const std::string title = Title(session_.X(), client_);
    // Firefox adds its own name after the page's title.
    const std::string encoded = title.substr(0, title.find(' '));
    return encoded.empty() ? std::string() : Unescaped(encoded.substr(1));
}

bool BrowserTarget::ReceivedLine(const std::string& expected) {
    return WaitFor([&] { return Received() == expected + "\n"; }, 30s);
}

} // namespace lanmo::e2e
