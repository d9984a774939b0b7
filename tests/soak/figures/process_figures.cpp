#include "process_figures.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace lanmo::soak {
namespace {

std::string ProcDir(pid_t pid) {
    return "/proc/" + std::to_string(pid);
}

} // namespace

std::optional<long> ResidentKiB(pid_t pid) {
    std::ifstream status(ProcDir(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // "VmRSS:	   12345 kB"
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return std::nullopt;
}

std::optional<long> OwnResidentKiB() {
    return ResidentKiB(::getpid());
}

std::optional<long> ThreadCount(pid_t pid) {
    std::error_code error;
    std::filesystem::directory_iterator tasks(ProcDir(pid) + "/task", error);
    if (error)
        return std::nullopt;
    long count = 0;
    for (auto it = tasks; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error)
            return std::nullopt;
        ++count;
    }
    return count;
}

long OwnThreadCount() {
    return ThreadCount(::getpid()).value_or(-1);
}

bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

} // namespace lanmo::soak
