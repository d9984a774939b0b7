#include "platform/x11/window_tree.h"

#include "platform/x11/x11_display.h"

#include <X11/Xatom.h>

namespace lanmo::platform::x11 {

Atoms::Atoms(Display* display)
    : netActiveWindow(XInternAtom(display, "_NET_ACTIVE_WINDOW", False)),
      netSupportingWmCheck(XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False)),
      netWmPid(XInternAtom(display, "_NET_WM_PID", False)),
      wmState(XInternAtom(display, "WM_STATE", False)) {}

std::optional<std::vector<Window>> WindowAndAncestors(Display* display, Window window) {
    std::vector<Window> chain;
    ErrorTrap trap(display);
    while (window) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        const Status ok = XQueryTree(display, window, &root, &parent, &children, &count);
        if (children)
            XFree(children);
        if (!ok || trap.FailedAfterReply())
            return std::nullopt;
        if (window == root)
            break;
        chain.push_back(window);
        if (parent == root)
            break;
        window = parent;
    }
    return chain;
}

std::optional<unsigned long> ReadProperty32(Display* display, Window window, Atom property,
                                            Atom type) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ErrorTrap trap(display);
    const int status = XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType,
                                          &actualFormat, &items, &after, &data);
    std::optional<unsigned long> value;
    if (status == Success && !trap.FailedAfterReply() && data && actualType == type &&
        actualFormat == 32 && items >= 1)
        value = reinterpret_cast<unsigned long*>(data)[0]; // Xlib hands format 32 out as longs
    if (data)
        XFree(data);
    return value;
}

namespace {

bool HasProperty(Display* display, Window window, Atom property) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ErrorTrap trap(display);
    const int status = XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType,
                                          &actualType, &actualFormat, &items, &after, &data);
    if (data)
        XFree(data);
    return status == Success && !trap.FailedAfterReply() && actualType != None;
}

} // namespace

Window ClientOf(Display* display, const Atoms& atoms, Window window) {
    const auto chain = WindowAndAncestors(display, window);
    return chain ? ClientOf(display, atoms, *chain) : 0;
}

Window ClientOf(Display* display, const Atoms& atoms, const std::vector<Window>& chain) {
    if (chain.empty())
        return 0;
    for (const Window w : chain)
        if (HasProperty(display, w, atoms.wmState))
            return w;
    return chain.back();
}

std::optional<Window> TrustedActiveWindow(Display* display, const Atoms& atoms) {
    const Window root = DefaultRootWindow(display);
    const auto check = ReadProperty32(display, root, atoms.netSupportingWmCheck, XA_WINDOW);
    if (!check || !*check)
        return std::nullopt;
    const auto self = ReadProperty32(display, *check, atoms.netSupportingWmCheck, XA_WINDOW);
    if (!self || *self != *check)
        return std::nullopt;
    return ReadProperty32(display, root, atoms.netActiveWindow, XA_WINDOW).value_or(0);
}

Window CurrentInputFocus(Display* display) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == None || focus == PointerRoot ? 0 : focus;
}

} // namespace lanmo::platform::x11
