#include "platform/executable_path.h"

namespace lanmo::platform {

// Linux's /proc; the link names the file even when started through another link.
std::filesystem::path ExecutablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

} // namespace lanmo::platform
