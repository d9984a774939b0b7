// The loopback endpoint under load, in this process: a crowd of clients for
// a minute, then ten thousand connections one after another. Afterwards the
// server must still answer, and its threads and memory must be back where
// they were.

#include "crowd.h"
#include "endpoint/command_get.h"
#include "endpoint/http_server_module.h"
#include "loopback_client.h"
#include "process_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace lanmo::soak {
namespace {

using namespace std::chrono_literals;
using endpoint::TDataModuleHTTPServer;
using endpoint::testing::Exchange;

const std::string kLoopback = "127.0.0.1";

// Connection threads end and are joined, and the allocator hands back what
// they used, a moment after their last byte: give them time.
constexpr auto kSettle = 30s;

// What memory may stay above its level before: the C library keeps up to
// 40 MiB of finished threads' stacks for reuse, of which only the touched
// pages count as resident (a few KiB for each of the 100 connection
// threads), and each malloc arena that a connection thread used keeps a
// little free space. Together a few MiB, bounded however long the load; a
// leak of even a few bytes per connection over the thousands made here
// would pass it.
constexpr long kMemorySlackKiB = 8 * 1024;

std::string Presence() {
    return std::string(endpoint::PresenceScript());
}

std::vector<Errand> CheckedErrands() {
    using K = Errand::Kind;
    return {
        {K::Checked, "GET /Key HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", Presence(), 10},
        {K::Checked, "GET /Key?v=3 HTTP/1.0\r\n\r\n", Presence(), 2},
        {K::Checked, "get /Key HTTP/1.1\r\nHost: a\r\n\r\n", Presence(), 1},
        {K::Checked, "GET /key HTTP/1.1\r\nHost: a\r\n\r\n", "", 2},
        {K::Checked, "GET /Key/ HTTP/1.1\r\nHost: a\r\n\r\n", "", 1},
        {K::Checked, "POST /Key HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\n\r\na=1&b", "", 2},
    };
}

std::vector<Errand> CrowdErrands() {
    using K = Errand::Kind;
    std::vector<Errand> errands = CheckedErrands();
    const std::vector<Errand> unkind = {
        {K::Garbage, "\x01\x02\x03 garbage\r\n\r\n", "", 1},
        {K::Garbage, "GET\r\n\r\n", "", 1},
        {K::Garbage, "GET /Key HTTP/1.1\r\nBroken header line\r\n\r\n", "", 1},
        {K::Garbage, std::string(9000, 'A') + "\r\n\r\n", "", 1},
        {K::Stall, "GET /Key HTTP/1.1\r\nHo", "", 3},
        {K::HangUp, "", "", 2},
        {K::SendAndLeave, "GET /Key HTTP/1.1\r\nHost: a\r\n\r\n", "", 2},
    };
    errands.insert(errands.end(), unkind.begin(), unkind.end());
    return errands;
}

class EndpointLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // 300 client sockets and as many accepted ones live in this process.
        rlimit files{};
        if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 4096) {
            files.rlim_cur = std::min<rlim_t>(4096, files.rlim_max);
            setrlimit(RLIMIT_NOFILE, &files);
        }
        ASSERT_TRUE(server.Server_Active(0)) << server.errorText();
        // Counted before any connection, whose thread lingers a moment.
        threadsBefore = OwnThreadCount();
        // One answered request first, so what the first request of any
        // process sets up once is part of the level before.
        ASSERT_TRUE(Answers());
        memoryBefore = OwnResidentKiB().value_or(0);
        std::printf("before: %ld threads, %ld KiB resident\n", threadsBefore, memoryBefore);
    }

    bool Answers() {
        const auto raw = Exchange(kLoopback, server.port(), CheckedErrands()[0].request, 20);
        return raw && IsAnswer(*raw, Presence());
    }

    void ExpectBackToLevelBefore() {
        EXPECT_TRUE(Answers()) << "the server no longer answers";
        long threads = 0;
        EXPECT_TRUE(
            PollUntil([&] { return (threads = OwnThreadCount()) <= threadsBefore; }, kSettle))
            << threads << " threads, " << threadsBefore << " before";
        long memory = 0;
        const bool settled = PollUntil(
            [&] {
                memory = OwnResidentKiB().value_or(0);
                return memory <= memoryBefore + kMemorySlackKiB;
            },
            kSettle, 500ms);
        std::printf("after: %ld threads, %ld KiB resident (%+ld KiB)\n", threads, memory,
                    memory - memoryBefore);
        EXPECT_TRUE(settled) << memory << " KiB resident, " << memoryBefore << " KiB before";
    }

    TDataModuleHTTPServer server;
    long threadsBefore = 0;
    long memoryBefore = 0;
};

TEST_F(EndpointLoad, ThreeHundredBusyClientsForAMinute) {
    CrowdPlan plan;
    plan.port = server.port();
    plan.clients = 300;
    plan.duration = 60s;
    plan.seed = std::random_device{}();
    std::printf("crowd seed %u\n", plan.seed);
    const std::vector<Errand> errands = CrowdErrands();

    const auto start = std::chrono::steady_clock::now();
    const CrowdTally tally = RunCrowd(plan, errands);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("crowd: %ld right, %ld refused while full, %ld wrong, %ld other errands "
                "in %.1f s (%.0f checked answers/s)\n",
                tally.right, tally.refused, tally.wrong, tally.other, seconds,
                tally.right / seconds);

    EXPECT_EQ(tally.wrong, 0) << (tally.wrongSamples.empty() ? "" : tally.wrongSamples.front());
    // Clients beyond the thread limit are turned away, but the server must
    // go on serving the others all the way through, not stop part of the way.
    const auto windows = static_cast<std::size_t>(plan.duration / plan.window);
    for (std::size_t w = 0; w < windows; ++w)
        EXPECT_GT(tally.rightPerWindow[w], 0) << "no right answer in window " << w;
    ExpectBackToLevelBefore();
}

TEST_F(EndpointLoad, TenThousandConnectionsOneAfterAnother) {
    const std::vector<Errand> errands = CheckedErrands();
    long wrong = 0;
    std::string firstWrong;
    for (int i = 0; i < 10000; ++i) {
        const Errand& errand = errands[static_cast<std::size_t>(i) % errands.size()];
        const auto raw = Exchange(kLoopback, server.port(), errand.request, 20);
        // One connection at a time never meets the thread limit: no refusal
        // is excused here.
        if (!raw || !IsAnswer(*raw, errand.expectedBody)) {
            if (wrong++ == 0)
                firstWrong = errand.request + " => " + raw.value_or("(no answer)");
        }
    }
    EXPECT_EQ(wrong, 0) << firstWrong;
    ExpectBackToLevelBefore();
}

} // namespace
} // namespace lanmo::soak
