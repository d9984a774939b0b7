#include "platform/ibus/engine_log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace lanmo::platform::ibus {
namespace {

struct Case {
    const char* name;
    const char* stateHome;
    const char* home;
    std::string file; // empty: no log file
};

class EngineLogFileCases : public ::testing::TestWithParam<Case> {};

TEST_P(EngineLogFileCases, FollowsTheUsersStateFolder) {
    EXPECT_EQ(EngineLogFile(GetParam().stateHome, GetParam().home).string(), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, EngineLogFileCases,
    ::testing::Values(Case{"StateHome", "/s", "/h", "/s/lanmo/ibus-engine.log"},
                      Case{"HomeOnly", nullptr, "/h", "/h/.local/state/lanmo/ibus-engine.log"},
                      Case{"EmptyStateHome", "", "/h", "/h/.local/state/lanmo/ibus-engine.log"},
                      // Relative paths are not used, as the XDG rules say.
                      Case{"RelativeStateHome", "s", "/h", "/h/.local/state/lanmo/ibus-engine.log"},
                      Case{"RelativeHome", nullptr, "h", ""},
                      Case{"Neither", nullptr, nullptr, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(EngineLog, TellsTheNullDeviceFromOtherOutputs) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(null, 0);
    EXPECT_TRUE(IsNullDevice(null));
    ::close(null);
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    EXPECT_FALSE(IsNullDevice(pipe[1]));
    ::close(pipe[0]);
    ::close(pipe[1]);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(IsNullDevice(::fileno(file)));
    std::fclose(file);
    EXPECT_FALSE(IsNullDevice(-1));
}

} // namespace
} // namespace lanmo::platform::ibus
