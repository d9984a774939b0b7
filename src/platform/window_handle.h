#pragma once

// How the seam names windows and threads. Plain C++ (a Win32 build uses it).

#include <cstdint>

namespace lanmo::platform {

using WindowHandle = std::uintptr_t; // 0 is "none"
using ThreadId = std::uint32_t;      // 0 is "none"

} // namespace lanmo::platform
