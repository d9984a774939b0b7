#include "platform/x11/qt_focus_watch.h"

#include "platform/x11/xcb_reply.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

// Xlib after Qt: its macros clash with Qt names.
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace lanmo::platform::x11 {

namespace {

template <typename T> using Reply = XcbReply<T>;

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

QtFocusWatch::QtFocusWatch() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !x11->display())
        return;
    connection_ = x11->connection();
    root_ = static_cast<std::uint32_t>(DefaultRootWindow(x11->display()));
    activeAtom_ = Intern(connection_, "_NET_ACTIVE_WINDOW");
    managerCheckAtom_ = Intern(connection_, "_NET_SUPPORTING_WM_CHECK");
    // Qt listens to the root's properties already; whatever it selected stays.
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, root_), nullptr));
    if (attributes && !(attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE))
        Select(root_, attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE);
    qGuiApp->installNativeEventFilter(this);
}

QtFocusWatch::~QtFocusWatch() {
    if (!connection_ || !qGuiApp)
        return; // the connection went with the application
    qGuiApp->removeNativeEventFilter(this);
    if (watched_)
        Select(watched_, XCB_EVENT_MASK_NO_EVENT);
    xcb_flush(connection_);
}

// A window that is gone by now answers with an error: dropped here, not
// reported on Qt's connection as a fault.
void QtFocusWatch::Select(std::uint32_t window, std::uint32_t mask) {
    xcb_discard_reply(connection_, xcb_change_window_attributes_checked(connection_, window,
                                                                        XCB_CW_EVENT_MASK, &mask)
                                       .sequence);
}

bool QtFocusWatch::Watch(unsigned long focus, std::optional<unsigned long> active) {
    if (!connection_ || !focus)
        return false;
    const auto window = static_cast<std::uint32_t>(focus);
    std::optional<xcb_void_cookie_t> selection;
    if (window != watched_) {
        if (watched_)
            Select(watched_, XCB_EVENT_MASK_NO_EVENT);
        const std::uint32_t mask = XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        selection =
            xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &mask);
        watched_ = window;
    }
    // Asked after the selection: a change after these answers is told by an
    // event, which the filter sees before any click that came after it.
    const auto focusCookie = xcb_get_input_focus(connection_);
    const auto activeCookie =
        xcb_get_property(connection_, 0, root_, activeAtom_, XCB_ATOM_WINDOW, 0, 1);
    const Reply<xcb_get_input_focus_reply_t> now(
        xcb_get_input_focus_reply(connection_, focusCookie, nullptr));
    const Reply<xcb_get_property_reply_t> activeNow(
        xcb_get_property_reply(connection_, activeCookie, nullptr));
    bool selected = true;
    if (selection) {
        if (xcb_generic_error_t* error = xcb_request_check(connection_, *selection)) {
            std::free(error);
            selected = false;
        }
    }
    bool same = selected && now && now->focus == window;
    if (same && active)
        same = Value32(activeNow.get(), XCB_ATOM_WINDOW) == *active;
    if (!selected)
        watched_ = 0;
    changed_ = !same;
    return same;
}

bool QtFocusWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (changed_ || !watched_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    bool moved = false;
    switch (event->response_type & 0x7f) {
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
        moved = reinterpret_cast<const xcb_focus_in_event_t*>(event)->event == watched_;
        break;
    case XCB_DESTROY_NOTIFY:
        moved = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == watched_;
        break;
    case XCB_UNMAP_NOTIFY:
        moved = reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == watched_;
        break;
    case XCB_REPARENT_NOTIFY:
        moved = reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == watched_;
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        moved = p->window == root_ && (p->atom == activeAtom_ || p->atom == managerCheckAtom_);
        break;
    }
    default:
        break;
    }
    changed_ = moved;
    return false;
}

} // namespace lanmo::platform::x11
