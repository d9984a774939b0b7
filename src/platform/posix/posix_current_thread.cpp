#include "platform/current_thread.h"

#include <unistd.h>

namespace lanmo::platform {

ThreadId CurrentThreadId() {
    return static_cast<ThreadId>(::gettid());
}

} // namespace lanmo::platform
