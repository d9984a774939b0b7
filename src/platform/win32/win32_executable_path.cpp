#include "platform/executable_path.h"

#include <windows.h>

#include <string>

namespace lanmo::platform {

std::filesystem::path ExecutablePath() {
    // The call cuts the path to the buffer without saying how long it is:
    // grow until it fits, up to the longest path the system has.
    constexpr DWORD kLongestPath = 32768;
    for (DWORD size = MAX_PATH; size <= 2 * kLongestPath; size *= 2) {
        std::wstring path(size, L'\0');
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0)
            return {};
        if (length < size) {
            path.resize(length);
            return path;
        }
    }
    return {};
}

} // namespace lanmo::platform
