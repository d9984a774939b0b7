#pragma once

// Ownership of an Xlib connection and a scoped trap for X protocol errors
// (Xlib's default handler would end the process on a window that vanished).

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace lanmo::platform::x11 {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Empty name: $DISPLAY.
DisplayPtr OpenDisplay(const std::string& name);

class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the server and tells whether any request since the trap was
    // set failed.
    bool Failed();
    // The same right after a request with a reply: its errors, and those of
    // every earlier request, have arrived by then.
    bool FailedAfterReply();

private:
    Display* display_;
    int (*previousHandler_)(Display*, XErrorEvent*);
    int previousErrors_;
    bool synced_ = false;
};

} // namespace lanmo::platform::x11
