#include "platform/x11/window_tree.h"

#include "platform/x11/x11_display.h"

#include <X11/Xatom.h>

namespace lanmo::platform::x11 {

Atoms::Atoms(Display* display)
    : netActiveWindow(XInternAtom(display, "_NET_ACTIVE_WINDOW", False)),
      netSupportingWmCheck(XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False)),
      netWmPid(XInternAtom(display, "_NET_WM_PID", False)),
      wmState(XInternAtom(display, "WM_STATE", False)) {}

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

} // namespace lanmo::platform::x11
