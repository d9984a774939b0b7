#pragma once

// A crowd of loopback clients driven from one thread: every client keeps
// opening connections and running errands on them until the time is up.
// One thread with poll, so the crowd adds no threads and little memory to
// the process whose figures the test watches.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace lanmo::soak {

struct Errand {
    enum class Kind {
        Checked,      // a whole request whose answer must be expectedBody
        Garbage,      // bytes no HTTP server can parse; any answer or none
        Stall,        // part of a request, then silence for a while, then hang up
        HangUp,       // connect and close at once
        SendAndLeave, // a whole request, closed before the answer is read
    };
    Kind kind;
    std::string request;
    std::string expectedBody;
    int weight = 1;
};

struct CrowdTally {
    long right = 0;   // checked errands answered with 200 and the expected body
    long refused = 0; // checked errands that got not one byte back
    long wrong = 0;   // checked errands answered otherwise, or cut off mid-answer
    long other = 0;   // errands of the other kinds run to their end
    // Right answers in each window of CrowdPlan::window from the start: a
    // server that stops taking clients part of the way shows up as a gap.
    std::vector<long> rightPerWindow;
    std::vector<std::string> wrongSamples; // the first few wrong answers
};

struct CrowdPlan {
    uint16_t port = 0;
    int clients = 300;
    std::chrono::milliseconds duration{60000};
    // Longest wait for one connection, connect to close; SYN retries while
    // the listen queue overflows need a few seconds.
    std::chrono::milliseconds connectionDeadline{20000};
    std::chrono::milliseconds longestStall{2000};
    std::chrono::milliseconds window{5000};
    uint32_t seed = 1;
};

CrowdTally RunCrowd(const CrowdPlan& plan, const std::vector<Errand>& errands);

// Whether a raw answer is "200 OK" with exactly this body.
bool IsAnswer(const std::string& raw, const std::string& expectedBody);

} // namespace lanmo::soak
