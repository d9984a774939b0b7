#include "platform/linux/linux_system_services.h"

#include "platform/desktop_entry.h"
#include "platform/executable_path.h"
#include "platform/url_scheme.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace lanmo::platform {

namespace fs = std::filesystem;

namespace {

fs::path XdgDir(const char* variable, const char* fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value && *value == '/')
        return value;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/") / fallbackUnderHome;
}

std::string ReadFileIfAny(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int error) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

// Write to a temporary file beside the destination, then rename over it: a
// reader sees the old or the new file, never a half-written one.
void ReplaceFile(const fs::path& destination, std::string_view content) {
    std::error_code ignored;
    fs::create_directories(destination.parent_path(), ignored);
    std::string name = destination.filename().string();
    name.insert(0, 1, '.');
    name.append(".XXXXXX");
    std::string pattern = (destination.parent_path() / name).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        Fail("Cannot create", pattern, errno);
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(pattern.c_str());
            Fail("Cannot write", pattern, error);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    ::fchmod(fd, 0644);
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int error = errno;
        ::unlink(pattern.c_str());
        Fail("Cannot write", pattern, error);
    }
    if (::rename(pattern.c_str(), destination.c_str()) != 0) {
        const int error = errno;
        ::unlink(pattern.c_str());
        Fail("Cannot replace", destination, error);
    }
}

// The file a symbolic link points at, so that a linked list stays linked.
fs::path ResolveLink(const fs::path& path) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        const fs::path target = fs::weakly_canonical(path, error);
        if (!error)
            return target;
    }
    return path;
}

// A symbolic link made beside the destination and renamed over it.
void ReplaceLink(const fs::path& link, const fs::path& target) {
    std::error_code ignored;
    fs::create_directories(link.parent_path(), ignored);
    const fs::path temporary =
        link.parent_path() / ("." + link.filename().string() + "." + std::to_string(::getpid()));
    fs::remove(temporary, ignored);
    if (::symlink(target.c_str(), temporary.c_str()) != 0)
        Fail("Cannot create", temporary, errno);
    if (::rename(temporary.c_str(), link.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail("Cannot replace", link, error);
    }
}

// The non-empty entries of a colon-separated list ($PATH, $XDG_DATA_DIRS).
std::vector<std::string_view> ColonList(std::string_view list) {
    std::vector<std::string_view> entries;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t colon = std::min(list.find(':', start), list.size());
        if (colon > start)
            entries.push_back(list.substr(start, colon - start));
        start = colon + 1;
    }
    return entries;
}

std::string FindInPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    for (const std::string_view dir :
         ColonList(path && *path ? path : "/usr/local/bin:/usr/bin:/bin")) {
        const std::string candidate = std::string(dir) + "/" + std::string(program);
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

} // namespace

LinuxSystemServices::LinuxSystemServices(LinuxSystemServicesOptions options)
    : options_(std::move(options)) {
    if (!options_.dataHome)
        options_.dataHome = XdgDir("XDG_DATA_HOME", ".local/share");
    if (!options_.configHome)
        options_.configHome = XdgDir("XDG_CONFIG_HOME", ".config");
    if (!options_.dataDirs) {
        const char* dirs = std::getenv("XDG_DATA_DIRS");
        options_.dataDirs = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    }
}

bool LinuxSystemServices::InstalledEntryHandles(std::string_view scheme,
                                                const fs::path& executable) const {
    const fs::path share = executable.parent_path().parent_path() / "share";
    const std::vector<std::string_view> dirs = ColonList(*options_.dataDirs);
    const bool searched = std::any_of(dirs.begin(), dirs.end(), [&](std::string_view dir) {
        std::error_code error;
        return fs::path(dir).is_absolute() && fs::equivalent(dir, share, error);
    });
    return searched && DesktopEntryHandles(ReadFileIfAny(share / "applications" /
                                                         (options_.applicationId + ".desktop")),
                                           "x-scheme-handler/" + std::string(scheme));
}

fs::path LinuxSystemServices::DesktopEntryPath(std::string_view scheme) const {
    return *options_.dataHome / "applications" /
           (options_.applicationId + "-" + std::string(scheme) + "-handler.desktop");
}

fs::path LinuxSystemServices::HandlerLinkPath() const {
    return *options_.dataHome / options_.applicationId / "bin" / options_.applicationId;
}

fs::path LinuxSystemServices::MimeappsPath() const {
    return *options_.configHome / "mimeapps.list";
}

void LinuxSystemServices::RegisterUrlProtocol(std::string_view scheme,
                                              const fs::path& executablePath) {
    const fs::path executable = UrlHandlerPath(scheme, executablePath);
    const std::string mimeType = "x-scheme-handler/" + std::string(scheme);
    const fs::path entryPath = DesktopEntryPath(scheme);
    const fs::path link = HandlerLinkPath();
    const fs::path mimeapps = ResolveLink(MimeappsPath());

    if (InstalledEntryHandles(scheme, executable)) {
        // A per-user entry would outlive the package and point at nothing.
        std::error_code ignored;
        fs::remove(entryPath, ignored);
        fs::remove(link, ignored);
        const std::string list = ReadFileIfAny(mimeapps);
        const std::string kept =
            WithoutDefaultApplication(list, mimeType, entryPath.filename().string());
        if (kept != list)
            ReplaceFile(mimeapps, kept);
        return;
    }

    // A path that some opener cannot run from Exec is reached through a link
    // of a plain name; the link follows the executable at every start.
    fs::path command = executable;
    if (!IsPlainExecPath(executable.string()) && IsPlainExecPath(link.string())) {
        ReplaceLink(link, executable);
        command = link;
    } else if (link != executable) {
        std::error_code ignored;
        fs::remove(link, ignored);
    }

    ReplaceFile(entryPath, UrlHandlerDesktopEntry(scheme, command.string(), options_.displayName));
    ReplaceFile(mimeapps, WithDefaultApplication(ReadFileIfAny(mimeapps), mimeType,
                                                 entryPath.filename().string()));
}

void LinuxSystemServices::RaiseProcessPriority() {
    // "High" is about nice -10; an unprivileged process may only go as low as
    // RLIMIT_NICE allows (usually not below its current value).
    constexpr int kHigh = -10;
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, 0);
    if (current == -1 && errno != 0)
        return;
    int floor = current;
    if (rlimit limit{}; ::getrlimit(RLIMIT_NICE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        floor = std::min(floor, 20 - static_cast<int>(limit.rlim_cur));
    else if (::geteuid() == 0)
        floor = kHigh;
    const int wanted = std::max(kHigh, floor);
    if (wanted < current)
        (void)::setpriority(PRIO_PROCESS, 0, wanted);
}

void LinuxSystemServices::OpenInShell(std::string_view target) {
    if (target.empty())
        return;
    const std::string opener = FindInPath("xdg-open");
    if (opener.empty())
        return;
    // Everything the child needs is made before fork: after it only
    // async-signal-safe calls run. The middle child exits at once, so the
    // opener is reparented and never left a zombie.
    std::string argument(target);
    std::vector<char*> argv{const_cast<char*>("xdg-open"), argument.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0) {
        if (::fork() == 0) {
            ::execve(opener.c_str(), argv.data(), environ);
            ::_exit(127);
        }
        ::_exit(0);
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

fs::path LinuxSystemServices::OwnExecutablePath() {
    return ExecutablePath();
}

} // namespace lanmo::platform
