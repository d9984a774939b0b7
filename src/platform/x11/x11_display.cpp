#include "platform/x11/x11_display.h"

#include "platform/x11/x11_text_route.h"

#include <unistd.h>

namespace lanmo::platform::x11 {

namespace {

// Only ever touched on the thread that uses the connections.
int trappedErrors = 0;

int CountError(Display*, XErrorEvent*) {
    ++trappedErrors;
    return 0;
}

[[noreturn]] int EndProcess(Display*) {
    static constexpr char kMessage[] = "lanmo: the connection to the X server was lost\n";
    (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    ::_exit(1);
}

} // namespace

DisplayPtr OpenDisplay(const std::string& name) {
    return DisplayPtr(XOpenDisplay(name.empty() ? nullptr : name.c_str()));
}

void EndProcessWhenServerIsLost() {
    XSetIOErrorHandler(EndProcess);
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
