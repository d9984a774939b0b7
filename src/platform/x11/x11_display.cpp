#include "platform/x11/x11_display.h"

namespace lanmo::platform::x11 {

namespace {

// Only ever touched on the thread that uses the connections.
int trappedErrors = 0;

int CountError(Display*, XErrorEvent*) {
    ++trappedErrors;
    return 0;
}

} // namespace

DisplayPtr OpenDisplay(const std::string& name) {
    return DisplayPtr(XOpenDisplay(name.empty() ? nullptr : name.c_str()));
}

ErrorTrap::ErrorTrap(Display* display)
    : display_(display), previousHandler_(XSetErrorHandler(CountError)),
      previousErrors_(trappedErrors) {
    trappedErrors = 0;
}

ErrorTrap::~ErrorTrap() {
    if (!synced_)
        XSync(display_, False);
    XSetErrorHandler(previousHandler_);
    trappedErrors = previousErrors_;
}

bool ErrorTrap::Failed() {
    XSync(display_, False);
    return FailedAfterReply();
}

bool ErrorTrap::FailedAfterReply() {
    synced_ = true;
    return trappedErrors != 0;
}

} // namespace lanmo::platform::x11
