#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace lanmo::e2e {

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

namespace {

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

std::optional<unsigned long> Property32(Display* d, Window w, const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1, False, type, &actual, &format,
                           &items, &after, &data) == Success &&
        data && format == 32 && items > 0)
        value = reinterpret_cast<unsigned long*>(data)[0];
    if (data)
        XFree(data);
    return value;
}

bool HasWmState(Display* d, Window w) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, w, XInternAtom(d, "WM_STATE", False), 0, 0, False, AnyPropertyType,
                       &actual, &format, &items, &after, &data);
    if (data)
        XFree(data);
    return actual != None;
}

} // namespace

XSession::XSession(bool withWindowManager, const std::string& screen) {
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe");
    // Xvfb writes the display number it chose to the inherited descriptor.
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    xvfb_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 screen, "-nolisten", "tcp", "-noreset"});
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (::poll(&p, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    displayName_ = ":" + number;
    display_ = XOpenDisplay(displayName_.c_str());
    if (!display_)
        throw std::runtime_error("cannot open " + displayName_);
    XSetErrorHandler(IgnoreErrors); // windows of the targets come and go
    if (withWindowManager)
        StartWindowManager();
}

XSession::XSession(const ExistingServer& server) : displayName_(server.displayName) {
    display_ = XOpenDisplay(displayName_.c_str());
    if (!display_)
        throw std::runtime_error("cannot open " + displayName_);
    XSetErrorHandler(IgnoreErrors);
}

XSession::~XSession() {
    windowManager_.reset();
    if (display_)
        XCloseDisplay(display_);
    xvfb_.reset();
}

std::map<std::string, std::string> XSession::Env() const {
    return {{"DISPLAY", displayName_}, {"LC_ALL", "C.UTF-8"}, {"QT_QPA_PLATFORM", "xcb"}};
}

void XSession::StartWindowManager() {
    windowManager_ =
        std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"}, Env());
    const bool up = WaitFor([this] {
        const Window root = DefaultRootWindow(display_);
        const auto check = Property32(display_, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        return check &&
               Property32(display_, *check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == *check;
    });
    if (!up)
        throw std::runtime_error("openbox did not start");
}

void XSession::KillWindowManager() {
    windowManager_->Signal(SIGKILL);
    windowManager_->WaitExit();
    windowManager_.reset();
    XSync(display_, False);
}

void XSession::KillServer() {
    if (display_)
        XCloseDisplay(display_);
    display_ = nullptr;
    xvfb_->Signal(SIGKILL);
    xvfb_->WaitExit();
}

XSession::Pointer XSession::QueryPointer() {
    Window root = 0, child = 0;
    int x = 0, y = 0;
    Pointer pointer;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &pointer.x, &pointer.y, &x,
                  &y, &pointer.mask);
    return pointer;
}

bool XSession::ButtonsUp() {
    return (QueryPointer().mask &
            (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) == 0;
}

bool XSession::PointerAt(int x, int y) {
    const Pointer pointer = QueryPointer();
    return pointer.x == x && pointer.y == y;
}

void XSession::Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess run(argv, Env());
    run.WaitExit();
    // xdotool warps the pointer at once but queues buttons, so its next move
    // can overtake the last press or release, which then lands elsewhere:
    // wait until the server has taken the last button action. After a click
    // the buttons' state cannot tell (they are up before a queued click too),
    // so a move of one pixel is queued behind it: once the pointer has made
    // it, everything before it was taken.
    const auto lastButton = std::find_if(args.rbegin(), args.rend(), [](const std::string& a) {
        return a == "click" || a == "mouseup" || a == "mousedown";
    });
    if (display_ && lastButton != args.rend() && *lastButton == "click") {
        const Pointer at = QueryPointer();
        const int x = at.x > 0 ? at.x - 1 : at.x + 1;
        XTestFakeMotionEvent(display_, -1, x, at.y, CurrentTime);
        XFlush(display_);
        WaitFor([&] { return PointerAt(x, at.y); }, 10s);
    }
    if (display_ && lastButton != args.rend()) {
        const bool up = *lastButton != "mousedown";
        WaitFor([&] { return ButtonsUp() == up; }, 5s);
    }
}

Window XSession::ActiveWindow() {
    return Property32(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW)
        .value_or(0);
}

Window XSession::ClientOf(Window window) {
    while (window) {
        if (HasWmState(display_, window))
            return window;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, window, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
    return 0;
}

Window XSession::FocusClient() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus == None || focus == PointerRoot)
        return 0;
    return ClientOf(focus);
}

Window XSession::FindClient(const std::string& wmClass) {
    std::function<Window(Window)> search = [&](Window w) -> Window {
        XClassHint hint{};
        if (XGetClassHint(display_, w, &hint)) {
            const bool match = (hint.res_class && wmClass == hint.res_class) ||
                               (hint.res_name && wmClass == hint.res_name);
            XFree(hint.res_name);
            XFree(hint.res_class);
            XWindowAttributes attributes;
            if (match && XGetWindowAttributes(display_, w, &attributes) &&
                attributes.map_state == IsViewable)
                return w;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (XQueryTree(display_, w, &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && !found; ++i)
                found = search(children[i]);
            if (children)
                XFree(children);
        }
        return found;
    };
    return search(DefaultRootWindow(display_));
}

Window XSession::WaitForActive(const std::string& wmClass) {
    // A window manager may decline to focus a new window (focus stealing
    // prevention, a user time of 0): then activate it, as a click would.
    Window client = 0;
    auto lastTry = std::chrono::steady_clock::now();
    WaitFor(
        [&] {
            client = FindClient(wmClass);
            if (client && ActiveWindow() == client && FocusClient() == client)
                return true;
            if (client && std::chrono::steady_clock::now() - lastTry > 1s) {
                Activate(client);
                lastTry = std::chrono::steady_clock::now();
            }
            return false;
        },
        60s); // a program starting on a busy machine takes its time
    return client;
}

void XSession::Activate(Window client) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // source: pager
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
}

std::string XSession::Screenshot(const std::string& name) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("lanmo-e2e-" + name + ".png")).string();
    ChildProcess import({"import", "-window", "root", path}, Env());
    import.WaitExit();
    return path;
}

} // namespace lanmo::e2e
