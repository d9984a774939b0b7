// The single-instance guard between real processes on one X display.

// GoogleTest before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "child_process.h"
#include "x_session.h"

#include <csignal>
#include <sys/wait.h>

namespace lanmo::e2e {
namespace {

std::unique_ptr<ChildProcess> StartProbe(const XSession& session) {
    return std::make_unique<ChildProcess>(
        std::vector<std::string>{LANMO_PLATFORM_PROBE, "instance"}, session.Env(), true, true);
}

TEST(SingleInstance, OfProcessesStartedTogetherExactlyOneIsFirst) {
    XSession session(false);
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<ChildProcess>> probes;
        for (int i = 0; i < 6; ++i)
            probes.push_back(StartProbe(session));
        int first = 0;
        for (auto& probe : probes) {
            const auto line = probe->ReadLine();
            ASSERT_TRUE(line == "first" || line == "second") << line.value_or("(nothing)");
            first += line == "first";
        }
        EXPECT_EQ(first, 1) << "round " << round;
        for (auto& probe : probes)
            probe->CloseStdin();
        for (auto& probe : probes)
            ASSERT_TRUE(probe->WaitExit());
    }
}

TEST(SingleInstance, SecondStartMakesTheFirstShowAndExitsAtOnce) {
    XSession session(false);
    auto first = StartProbe(session);
    ASSERT_EQ(first->ReadLine(), "first");

    auto second = StartProbe(session);
    EXPECT_EQ(second->ReadLine(), "second");
    const auto status = second->WaitExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_EQ(first->ReadLine(), "show");

    first->CloseStdin();
    ASSERT_TRUE(first->WaitExit());
    auto next = StartProbe(session);
    EXPECT_EQ(next->ReadLine(), "first") << "a clean exit must free the lock";
}

TEST(SingleInstance, CrashLeavesNoStaleLock) {
    XSession session(false);
    auto first = StartProbe(session);
    ASSERT_EQ(first->ReadLine(), "first");
    first->Signal(SIGKILL);
    ASSERT_TRUE(first->WaitExit());

    auto next = StartProbe(session);
    EXPECT_EQ(next->ReadLine(), "first");
}

} // namespace
} // namespace lanmo::e2e
