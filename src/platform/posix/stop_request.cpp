#include "platform/stop_request.h"

#include <csignal>
#include <pthread.h>

namespace lanmo::platform {

namespace {
sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}
} // namespace

StopRequest::StopRequest() {
    // Blocked here, the signals reach no thread made later and wait for
    // sigwait, so the program ends through its destructors.
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void StopRequest::Wait() {
    const sigset_t signals = StopSignals();
    int signal = 0;
    sigwait(&signals, &signal);
}

} // namespace lanmo::platform
