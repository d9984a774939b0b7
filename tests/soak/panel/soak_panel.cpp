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

SoakPanel::SoakPanel(e2e::XSession& session) : session_(session), home_("lanmo-soak") {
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
}

bool SoakPanel::Start() {
    process_ = std::make_unique<e2e::ChildProcess>(std::vector<std::string>{LANMO_EXECUTABLE},
                                                   home_.Env(session_.Env()));
    e2e::WaitFor(
        [&] {
            return (window_ = e2e::FindPanel(session_.X(), DefaultRootWindow(session_.X()))) != 0;
        },
        60s);
    if (!window_)
        return false;
    const bool loaded = e2e::WaitUntilLoaded(session_.X(), window_, 60s);
    origin_ = Origin();
    return loaded;
}

bool SoakPanel::Running() {
    return process_ && !process_->WaitExit(0ms).has_value();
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
