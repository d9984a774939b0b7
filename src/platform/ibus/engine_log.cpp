#include "platform/ibus/engine_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace lanmo::platform::ibus {

namespace fs = std::filesystem;

fs::path EngineLogFile(const char* stateHome, const char* home) {
    // The XDG base directory rules ignore relative paths.
    const auto absolute = [](const char* dir) { return dir && *dir == '/'; };
    fs::path folder;
    if (absolute(stateHome))
        folder = stateHome;
    else if (absolute(home))
        folder = fs::path(home) / ".local" / "state";
    else
        return {};
    return folder / "lanmo" / "ibus-engine.log";
}

bool IsNullDevice(int fd) {
    struct stat given {
    }, null{};
    return ::fstat(fd, &given) == 0 && ::stat("/dev/null", &null) == 0 && S_ISCHR(given.st_mode) &&
           given.st_rdev == null.st_rdev;
}

void KeepEngineLog() {
    if (!IsNullDevice(STDERR_FILENO))
        return;
    const fs::path file = EngineLogFile(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    if (file.empty())
        return;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Not through a link someone else put there.
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
}

} // namespace lanmo::platform::ibus
