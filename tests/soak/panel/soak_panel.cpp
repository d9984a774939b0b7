#include "soak_panel.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace lanmo::soak {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

SoakPanel::SoakPanel(e2e::XSession& session)
    : session_(session),
      home_(fs::temp_directory_path() / ("lanmo-soak-" + std::to_string(::getpid()))) {
    fs::create_directories(home_ / "run");
    fs::permissions(home_ / "run", fs::perms::owner_all);
    input_ = XOpenDisplay(session_.DisplayName().c_str());
    if (!input_)
        throw std::runtime_error("cannot open " + session_.DisplayName());
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(input_, &event, &error, &major, &minor))
        throw std::runtime_error("no XTEST on " + session_.DisplayName());
    // The panel answers a ping on the root window, to those who watch its
    // structure.
    XSelectInput(input_, DefaultRootWindow(input_), StructureNotifyMask);
}

SoakPanel::~SoakPanel() {
    process_.reset();
    if (input_)
        XCloseDisplay(input_);
    std::error_code ignored;
    fs::remove_all(home_, ignored);
}

bool SoakPanel::Start() {
    auto env = session_.Env();
    env["HOME"] = home_.string();
    env["XDG_RUNTIME_DIR"] = (home_ / "run").string();
    env["XDG_DATA_HOME"] = (home_ / "data").string();
    env["XDG_CONFIG_HOME"] = (home_ / "config").string();
    process_ = std::make_unique<e2e::ChildProcess>(std::vector<std::string>{LANMO_EXECUTABLE}, env);
    e2e::WaitFor([&] { return (window_ = FindPanel(DefaultRootWindow(session_.X()))) != 0; }, 60s);
    if (!window_)
        return false;
    // While loading the panel ignores clicks and its logo counts the
    // progress; once its picture holds still for a second it is ready.
    std::string last;
    int still = 0;
    const bool loaded = e2e::WaitFor(
        [&] {
            const std::string now = Picture();
            still = (!now.empty() && now == last) ? still + 1 : 0;
            last = now;
            return still >= 5;
        },
        60s);
    origin_ = Origin();
    return loaded;
}

bool SoakPanel::Running() {
    return process_ && !process_->WaitExit(0ms).has_value();
}

// The panel among the program's windows: the mapped one of class "lanmo"
// that is 356 × 237.
Window SoakPanel::FindPanel(Window w) {
    Display* x = session_.X();
    XClassHint hint{};
    if (XGetClassHint(x, w, &hint)) {
        const bool ours = hint.res_class && std::string(hint.res_class) == "lanmo";
        XFree(hint.res_name);
        XFree(hint.res_class);
        XWindowAttributes a{};
        if (ours && XGetWindowAttributes(x, w, &a) && a.map_state == IsViewable && a.width == 356 &&
            a.height == 237)
            return w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(x, w, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i)
            found = FindPanel(children[i]);
        if (children)
            XFree(children);
    }
    return found;
}

std::string SoakPanel::Picture() {
    XImage* image = XGetImage(session_.X(), window_, 0, 0, 356, 237, AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::string bytes(image->data, static_cast<std::size_t>(image->bytes_per_line) * 237);
    XDestroyImage(image);
    std::this_thread::sleep_for(200ms);
    return bytes;
}

Spot SoakPanel::Origin() {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(session_.X(), window_, DefaultRootWindow(session_.X()), 0, 0, &x, &y,
                          &child);
    return {x, y};
}

void SoakPanel::MoveTo(Spot spot) {
    XTestFakeMotionEvent(input_, DefaultScreen(input_), origin_.x + spot.x, origin_.y + spot.y,
                         CurrentTime);
}

void SoakPanel::Press(Spot spot) {
    MoveTo(spot);
    XTestFakeButtonEvent(input_, 1, True, CurrentTime);
}

void SoakPanel::Release() {
    XTestFakeButtonEvent(input_, 1, False, CurrentTime);
}

void SoakPanel::Click(Spot spot) {
    Press(spot);
    Release();
}

void SoakPanel::Flush() {
    XFlush(input_);
}

bool SoakPanel::Ping(std::chrono::milliseconds timeout) {
    const Atom protocols = XInternAtom(input_, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(input_, "_NET_WM_PING", False);
    const long serial = ++pings_;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = serial;
    event.xclient.data.l[2] = static_cast<long>(window_);
    XSendEvent(input_, window_, False, NoEventMask, &event);
    XFlush(input_);

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        while (XPending(input_) > 0) {
            XEvent reply{};
            XNextEvent(input_, &reply);
            if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                static_cast<Atom>(reply.xclient.data.l[0]) == ping &&
                reply.xclient.data.l[1] == serial)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms)
            return false;
        pollfd p{ConnectionNumber(input_), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 50)));
    }
}

} // namespace lanmo::soak
