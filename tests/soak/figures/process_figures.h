#pragma once

// Figures of a running process read from /proc, for soak checks that a load
// leaves no threads or memory behind.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <sys/types.h>

namespace lanmo::soak {

// Resident memory in KiB (VmRSS), or nothing once the process is gone.
std::optional<long> ResidentKiB(pid_t pid);
std::optional<long> OwnResidentKiB();

// Threads of the process (entries of /proc/PID/task).
std::optional<long> ThreadCount(pid_t pid);
long OwnThreadCount();

// Polls until the condition holds or the timeout passes.
bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval = std::chrono::milliseconds(50));

} // namespace lanmo::soak
