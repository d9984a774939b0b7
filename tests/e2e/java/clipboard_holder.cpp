// A program holding the CLIPBOARD for the end-to-end tests, as a user's
// editor would after a copy.
//   clipboard_holder own    offer two formats, text/plain;charset=utf-8 and a
//                           large text/html (sent incrementally, INCR)
//   clipboard_holder mute   own the clipboard but never answer
// Prints "owned" once it owns it and "lost" when another program takes it;
// ends when stdin closes.

#include "clipboard_content.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kChunk = 64 * 1024;

struct Transfer {
    Window requestor;
    Atom property;
    Atom type;
    const std::string* data;
    std::size_t offset;
    bool ended;
};

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const bool mute = argc == 2 && std::strcmp(argv[1], "mute") == 0;
    if (argc != 2 || (!mute && std::strcmp(argv[1], "own") != 0)) {
        std::fprintf(stderr, "usage: clipboard_holder own | mute\n");
        return 2;
    }
    Display* x = XOpenDisplay(nullptr);
    if (!x)
        return 1;
    const Atom clipboard = XInternAtom(x, "CLIPBOARD", False);
    const Atom targets = XInternAtom(x, "TARGETS", False);
    const Atom timestamp = XInternAtom(x, "TIMESTAMP", False);
    const Atom incr = XInternAtom(x, "INCR", False);
    const Atom plain = XInternAtom(x, lanmo::e2e::kPlainTarget, False);
    const Atom html = XInternAtom(x, lanmo::e2e::kHtmlTarget, False);
    const std::string plainData = lanmo::e2e::PlainContent();
    const std::string htmlData = lanmo::e2e::HtmlContent();

    const Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(x, window, PropertyChangeMask);
    // A server timestamp for the ownership, from a property change.
    XChangeProperty(x, window, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    XWindowEvent(x, window, PropertyChangeMask, &event);
    const Time ownedAt = event.xproperty.time;
    XSetSelectionOwner(x, clipboard, window, ownedAt);
    if (XGetSelectionOwner(x, clipboard) != window)
        return 1;
    Say("owned");

    std::vector<Transfer> transfers;
    pollfd fds[2] = {{ConnectionNumber(x), POLLIN, 0}, {0, POLLIN, 0}};
    for (;;) {
        while (XPending(x)) {
            XNextEvent(x, &event);
            if (event.type == SelectionClear) {
                Say("lost");
            } else if (event.type == SelectionRequest && !mute) {
                const XSelectionRequestEvent& request = event.xselectionrequest;
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.requestor = request.requestor;
                reply.selection = request.selection;
                reply.target = request.target;
                reply.time = request.time;
                reply.property = request.property;
                if (request.target == targets) {
                    const Atom list[] = {targets, timestamp, plain, html};
                    XChangeProperty(x, request.requestor, request.property, XA_ATOM, 32,
                                    PropModeReplace, reinterpret_cast<const unsigned char*>(list),
                                    4);
                } else if (request.target == timestamp) {
                    const long time = static_cast<long>(ownedAt);
                    XChangeProperty(x, request.requestor, request.property, XA_INTEGER, 32,
                                    PropModeReplace, reinterpret_cast<const unsigned char*>(&time),
                                    1);
                } else if (request.target == plain) {
                    XChangeProperty(x, request.requestor, request.property, plain, 8,
                                    PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(plainData.data()),
                                    static_cast<int>(plainData.size()));
                } else if (request.target == html) {
                    XSelectInput(x, request.requestor, PropertyChangeMask);
                    const long size = static_cast<long>(htmlData.size());
                    XChangeProperty(x, request.requestor, request.property, incr, 32,
                                    PropModeReplace, reinterpret_cast<const unsigned char*>(&size),
                                    1);
                    transfers.push_back(
                        {request.requestor, request.property, html, &htmlData, 0, false});
                } else {
                    reply.property = None;
                }
                XSendEvent(x, request.requestor, False, NoEventMask,
                           reinterpret_cast<XEvent*>(&reply));
            } else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete) {
                for (auto t = transfers.begin(); t != transfers.end(); ++t) {
                    if (t->requestor != event.xproperty.window ||
                        t->property != event.xproperty.atom)
                        continue;
                    if (t->ended) {
                        transfers.erase(t);
                        break;
                    }
                    const std::size_t n = std::min(kChunk, t->data->size() - t->offset);
                    XChangeProperty(x, t->requestor, t->property, t->type, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(t->data->data()) +
                                        t->offset,
                                    static_cast<int>(n));
                    t->offset += n;
                    t->ended = n == 0;
                    break;
                }
            }
        }
        XFlush(x);
        // A flush that had to wait for the server (a 64 KiB chunk on a busy
        // one) reads the events that came meanwhile: they wait in the queue.
        if (XQLength(x) > 0)
            continue;
        if (::poll(fds, 2, -1) < 0 || fds[1].revents)
            break; // stdin closed
    }
    XCloseDisplay(x);
    return 0;
}
