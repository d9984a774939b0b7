#include "platform/stop_request.h"

#include <windows.h>

namespace lanmo::platform {

StopRequest::StopRequest() = default;

void StopRequest::Wait() {
    // Ctrl+C, Ctrl+Break, a closed console and the end of the session end
    // the process through the default console handler; the service holds
    // nothing outside the process that needs tidying first.
    for (;;)
        Sleep(INFINITE);
}

} // namespace lanmo::platform
