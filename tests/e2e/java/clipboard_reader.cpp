#include "clipboard_reader.h"

#include <X11/Xatom.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <poll.h>
#include <vector>

namespace lanmo::e2e {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimeout = std::chrono::seconds(20);

struct Reader {
    Display* x;
    Window window;
    Atom clipboard, property, incr;
    Clock::time_point deadline = Clock::now() + kTimeout;

    // The next event of this type for our window, or false at the deadline.
    bool Next(int type, XEvent& event) {
        for (;;) {
            if (XCheckTypedWindowEvent(x, window, type, &event))
                return true;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd{ConnectionNumber(x), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(left.count()));
        }
    }

    // The property's whole value, deleted as read.
    std::optional<std::pair<Atom, std::string>> Take() {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, window, property, 0, 64 << 20, True, AnyPropertyType, &type,
                               &format, &items, &after, &data) != Success)
            return std::nullopt;
        // Xlib hands 32-bit items as longs: back to 4 bytes each.
        std::string bytes;
        for (unsigned long i = 0; i < items; ++i) {
            if (format == 32) {
                const auto v = static_cast<std::uint32_t>(reinterpret_cast<long*>(data)[i]);
                bytes.append(reinterpret_cast<const char*>(&v), 4);
            } else {
                bytes.append(reinterpret_cast<const char*>(data) + i * (format / 8), format / 8);
            }
        }
        XFree(data);
        return std::make_pair(type, bytes);
    }

    std::optional<std::pair<Atom, std::string>> Convert(Atom target) {
        XConvertSelection(x, clipboard, target, property, window, CurrentTime);
        XEvent event;
        if (!Next(SelectionNotify, event) || event.xselection.property == None)
            return std::nullopt;
        XEvent stale;
        while (XCheckTypedWindowEvent(x, window, PropertyNotify, &stale)) {
        }
        auto value = Take();
        if (!value || value->first != incr)
            return value;
        std::pair<Atom, std::string> whole{None, {}};
        for (;;) {
            do {
                if (!Next(PropertyNotify, event))
                    return std::nullopt;
            } while (event.xproperty.state != PropertyNewValue);
            auto chunk = Take();
            if (!chunk)
                return std::nullopt;
            if (chunk->second.empty())
                return whole;
            whole.first = chunk->first;
            whole.second += chunk->second;
        }
    }
};

std::string Name(Display* x, Atom atom) {
    char* name = XGetAtomName(x, atom);
    std::string result = name ? name : "";
    XFree(name);
    return result;
}

} // namespace

std::optional<std::map<std::string, ClipboardFormat>> ReadClipboard(const std::string& display) {
    std::unique_ptr<Display, int (*)(Display*)> x(XOpenDisplay(display.c_str()), XCloseDisplay);
    if (!x)
        return std::nullopt;
    Reader reader{
        x.get(), XCreateSimpleWindow(x.get(), DefaultRootWindow(x.get()), 0, 0, 1, 1, 0, 0, 0),
        XInternAtom(x.get(), "CLIPBOARD", False), XInternAtom(x.get(), "LANMO_TEST_READ", False),
        XInternAtom(x.get(), "INCR", False)};
    XSelectInput(x.get(), reader.window, PropertyChangeMask);
    const auto list = reader.Convert(XInternAtom(x.get(), "TARGETS", False));
    if (!list || list->first != XA_ATOM)
        return std::nullopt;
    std::map<std::string, ClipboardFormat> formats;
    for (std::size_t i = 0; i + 4 <= list->second.size(); i += 4) {
        std::uint32_t atom = 0;
        std::memcpy(&atom, list->second.data() + i, 4);
        const std::string name = Name(x.get(), atom);
        if (name == "TARGETS" || name == "TIMESTAMP" || name == "MULTIPLE")
            continue;
        if (const auto value = reader.Convert(atom))
            formats[name] = {Name(x.get(), value->first), value->second};
    }
    return formats;
}

Window ClipboardOwner(Display* display) {
    return XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False));
}

} // namespace lanmo::e2e
