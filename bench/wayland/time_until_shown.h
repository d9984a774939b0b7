#pragma once

// Shared by the Wayland benchmarks: the median of a run's times, and the
// time from an action to its text in the target.

#include "wayland_targets.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace lanmo::bench {

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs send() and waits until the target shows `expected`; -1 if it never
// does (a wrong or lost character).
inline double TimeUntilShown(e2e::WaylandTarget& target, const std::string& expected,
                             const std::function<void()>& send) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    send();
    const auto deadline = start + std::chrono::seconds(2);
    std::string typed;
    while ((typed = target.Typed()).size() < expected.size()) {
        if (Clock::now() > deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    if (typed != expected)
        return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace lanmo::bench
