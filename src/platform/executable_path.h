#pragma once

#include <filesystem>

namespace lanmo::platform {

// The running program's own file, absolute; empty when the system cannot say.
std::filesystem::path ExecutablePath();

} // namespace lanmo::platform
