#include "platform/current_thread.h"

#include <windows.h>

namespace lanmo::platform {

ThreadId CurrentThreadId() {
    return ::GetCurrentThreadId();
}

} // namespace lanmo::platform
