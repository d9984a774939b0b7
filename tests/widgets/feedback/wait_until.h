#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

namespace lanmo::feedback::testing {

// Runs the event loop until the condition holds or the time is up; a loaded
// machine gets the whole allowance, a quick one returns at once.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Runs the event loop for the whole span.
inline void RunEventsFor(int ms) {
    WaitUntil([] { return false; }, ms);
}

} // namespace lanmo::feedback::testing
