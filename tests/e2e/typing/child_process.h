#pragma once

// A child process of a test: started with an argument vector (never a
// shell), its standard output readable line by line, ended by its pid.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace lanmo::e2e {

using namespace std::chrono_literals;

class ChildProcess {
public:
    // extraEnv is added to (or overrides) the test's environment.
    ChildProcess(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& extraEnv = {}, bool pipeStdout = false,
                 bool pipeStdin = false);
    ~ChildProcess(); // SIGKILL if still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // The next line of standard output, without its newline.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = 20s);
    // Writes the whole text to standard input; false if it cannot.
    bool Write(const std::string& text);
    void CloseStdin();
    void Signal(int signal);
    // The exit status (as waitpid reports it) once the process has ended.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout = 20s);

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    int stdin_ = -1;
    std::string buffered_;
    bool exited_ = false;
};

} // namespace lanmo::e2e
