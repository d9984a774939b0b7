#include "platform/x11/x11_panel_window_policy.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QWidget>

// Xlib after Qt: its macros clash with Qt names.
#include "platform/x11/window_tree.h"
#include "platform/x11/x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

namespace lanmo::platform::x11 {

namespace {

Display* QtDisplay() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

void DropTakeFocus(Display* d, Window w) {
    const Atom protocolsAtom = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom takeFocus = XInternAtom(d, "WM_TAKE_FOCUS", False);
    Atom* protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(d, w, &protocols, &count))
        return;
    std::vector<Atom> kept;
    for (int i = 0; i < count; ++i)
        if (protocols[i] != takeFocus)
            kept.push_back(protocols[i]);
    XFree(protocols);
    XChangeProperty(d, w, protocolsAtom, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(kept.data()), int(kept.size()));
}

void NoInput(Display* d, Window w) {
    XWMHints* hints = XGetWMHints(d, w);
    XWMHints fresh{};
    XWMHints* h = hints ? hints : &fresh;
    h->flags |= InputHint;
    h->input = False;
    XSetWMHints(d, w, h);
    if (hints)
        XFree(hints);
}

void SetTypes(Display* d, Window w, const std::vector<std::string>& names) {
    std::vector<Atom> atoms;
    for (const auto& n : names)
        atoms.push_back(XInternAtom(d, n.c_str(), False));
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                    int(atoms.size()));
}

// Whether the manager is showing the desktop, every ordinary window hidden.
bool ShowingDesktop(Display* d) {
    return ReadProperty32(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SHOWING_DESKTOP", False),
                          XA_CARDINAL)
               .value_or(0) != 0;
}

bool Viewable(Display* d, Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// Asks the manager to show the window as a taskbar does for a click on its
// entry. The window takes no input, so the manager cannot give it the focus.
void AskManagerToShow(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // from a pager or taskbar
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XFlush(d);
}

} // namespace

// Without a manager nobody keeps the window above the others: a separate
// connection watches the root's children and raises the panel whenever a
// managed window is mapped or restacked (other programs' menus, themselves
// bypassing the manager, may still cover it).
struct X11PanelWindowPolicy::Watch {
    Display* display = nullptr;
    Window panel = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    ~Watch() {
        notifier.reset();
        if (display)
            XCloseDisplay(display);
    }
    bool Bypasses(Window w) {
        // Windows come and go between an event and the question about them.
        ErrorTrap trap(display);
        XWindowAttributes a{};
        const bool known = XGetWindowAttributes(display, w, &a);
        return trap.FailedAfterReply() || (known && a.override_redirect);
    }
    void Dispatch() {
        bool raise = false;
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            Window w = 0;
            if (e.type == MapNotify)
                w = e.xmap.window;
            else if (e.type == ConfigureNotify)
                w = e.xconfigure.window;
            if (w && w != panel && !Bypasses(w))
                raise = true;
        }
        if (raise) {
            XRaiseWindow(display, panel);
            XFlush(display);
        }
    }
};

X11PanelWindowPolicy::X11PanelWindowPolicy(Mode mode) : mode_(mode) {}

X11PanelWindowPolicy::~X11PanelWindowPolicy() = default;

void X11PanelWindowPolicy::KeepOnTop(unsigned long window) {
    Display* own = XOpenDisplay(DisplayString(QtDisplay()));
    if (!own)
        return;
    watch_ = std::make_unique<Watch>();
    watch_->display = own;
    watch_->panel = window;
    XSelectInput(own, DefaultRootWindow(own), SubstructureNotifyMask);
    XFlush(own);
    watch_->notifier =
        std::make_unique<QSocketNotifier>(ConnectionNumber(own), QSocketNotifier::Read);
    QObject::connect(watch_->notifier.get(), &QSocketNotifier::activated,
                     [watch = watch_.get()] { watch->Dispatch(); });
}

namespace {
// The name the running manager gives itself on its check window.
std::string ManagerName(Display* d) {
    const Window root = DefaultRootWindow(d);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    Window check = 0;
    if (XGetWindowProperty(d, root, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        data && items == 1)
        check = reinterpret_cast<unsigned long*>(data)[0];
    if (data)
        XFree(data);
    if (!check)
        return {};
    std::string name;
    ErrorTrap trap(d);
    if (XGetWindowProperty(d, check, XInternAtom(d, "_NET_WM_NAME", False), 0, 64, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &items, &after,
                           &data) == Success &&
        data)
        name.assign(reinterpret_cast<char*>(data), items);
    if (data)
        XFree(data);
    return trap.FailedAfterReply() ? std::string() : name;
}
} // namespace

X11PanelWindowPolicy::Mode X11PanelWindowPolicy::ModeForServer() {
    // XWayland names its outputs XWAYLANDn; from 23.1 it also has an
    // extension of that name.
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->name().startsWith(QLatin1String("XWAYLAND")))
            return Mode::Override;
    Display* d = QtDisplay();
    int opcode = 0, event = 0, error = 0;
    if (d && XQueryExtension(d, "XWAYLAND", &opcode, &event, &error))
        return Mode::Override;
    if (d && ManagerName(d) == "i3")
        return Mode::Override;
    return Mode::Managed;
}

Qt::WindowFlags X11PanelWindowPolicy::Flags() const {
    Qt::WindowFlags flags = PanelWindowPolicy::Flags();
    if (mode_ == Mode::Override)
        flags |= Qt::X11BypassWindowManagerHint | Qt::Tool;
    return flags;
}

Qt::WindowFlags X11PanelWindowPolicy::NoticeFlags(Qt::WindowFlags wanted) const {
    // A manager that focuses what it manages (sway's, with focus following
    // the mouse) would hand a hovered notice the keyboard focus.
    if (mode_ == Mode::Override)
        return (wanted & ~(Qt::WindowTitleHint | Qt::WindowCloseButtonHint)) |
               Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint;
    return wanted;
}

void X11PanelWindowPolicy::Prepare(QWidget& window) {
    PanelWindowPolicy::Prepare(window);
    Display* d = QtDisplay();
    if (!d)
        return;
    const Window w = window.winId();
    if (mode_ == Mode::Override) {
        KeepOnTop(w);
        return;
    }
    DropTakeFocus(d, w);
    NoInput(d, w);
    // A normal window keeps its taskbar entry; Qt's extra KDE type is dropped.
    SetTypes(d, w, {"_NET_WM_WINDOW_TYPE_NORMAL"});
    XFlush(d);
}

void X11PanelWindowPolicy::ShowTopmost(QWidget& window) {
    PanelWindowPolicy::ShowTopmost(window);
    Display* d = QtDisplay();
    if (!d || mode_ != Mode::Managed)
        return;
    // Showing the desktop hides the panel without minimising it: nothing in
    // Qt's state says so, and only the manager can show it again (openbox
    // then shows it alone, as for a click on its taskbar entry).
    const Window w = window.winId();
    if (ShowingDesktop(d) && !Viewable(d, w))
        AskManagerToShow(d, w);
}

} // namespace lanmo::platform::x11
