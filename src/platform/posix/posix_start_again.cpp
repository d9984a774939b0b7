#include "platform/start_again.h"

#include "platform/executable_path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace lanmo::platform {

bool StartAgain(char** argv) {
    const std::string self = ExecutablePath().string();
    std::fflush(nullptr);
    execv(self.empty() ? argv[0] : self.c_str(), argv);
    std::fprintf(stderr, "lanmo: cannot start again: %s\n", std::strerror(errno));
    return false;
}

} // namespace lanmo::platform
