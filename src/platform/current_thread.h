#pragma once

#include "platform/window_handle.h"

namespace lanmo::platform {

// The system's id of the calling thread (the kernel's on Linux, Win32's on
// Windows); never 0.
ThreadId CurrentThreadId();

} // namespace lanmo::platform
