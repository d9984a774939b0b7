#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace lanmo::e2e {

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& extraEnv, bool pipeStdout,
                           bool pipeStdin) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : extraEnv)
        env[name] = value;
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : env)
        envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& s : args)
        argp.push_back(s.data());
    argp.push_back(nullptr);

    int out[2] = {-1, -1};
    int in[2] = {-1, -1};
    if (pipeStdout && ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    if (pipeStdin && ::pipe2(in, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // Die with the test, even when the test itself is killed: no stray
        // X servers left behind.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        // A group of its own, so that what it starts in turn (a session bus,
        // a manager's helpers) ends with it and holds no output of the test.
        ::setpgid(0, 0);
        if (pipeStdout)
            ::dup2(out[1], 1);
        if (pipeStdin)
            ::dup2(in[0], 0);
        ::execvpe(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    const int rc = pid_ < 0 ? errno : 0;
    if (pipeStdout) {
        ::close(out[1]);
        stdout_ = out[0];
    }
    if (pipeStdin) {
        ::close(in[0]);
        stdin_ = in[1];
    }
    if (rc != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0)
        ::kill(-pid_, SIGKILL); // the whole group, even when the child itself has ended
    if (!exited_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (stdout_ >= 0)
        ::close(stdout_);
    if (stdin_ >= 0)
        ::close(stdin_);
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const auto newline = buffered_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffered_.substr(0, newline);
            buffered_.erase(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (stdout_ < 0)
            return std::nullopt;
        // Polled at least once, so a timeout of 0 reads what is there.
        pollfd p{stdout_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        char chunk[4096];
        const ssize_t n = ::read(stdout_, chunk, sizeof chunk);
        if (n <= 0)
            return std::nullopt;
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

bool ChildProcess::Write(const std::string& text) {
    std::size_t done = 0;
    while (stdin_ >= 0 && done < text.size()) {
        const ssize_t n = ::write(stdin_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return stdin_ >= 0;
}

void ChildProcess::CloseStdin() {
    if (stdin_ >= 0)
        ::close(stdin_);
    stdin_ = -1;
}

void ChildProcess::Signal(int signal) {
    if (!exited_)
        ::kill(pid_, signal);
}

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exited_ = true;
            return status;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
}

} // namespace lanmo::e2e
