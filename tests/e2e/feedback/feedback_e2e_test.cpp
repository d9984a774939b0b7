// The feedback windows on a real X server with a window manager: the alert
// must leave the focus where it was; screenshots of both windows are kept
// under the temp folder for a look.
// GoogleTest first: Xlib defines None as a macro.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

#include "child_process.h"
#include "targets.h"
#include "x_session.h"

namespace lanmo::e2e {
namespace {

TEST(FeedbackOnX, AlertLeavesTheFocusWithTheTargetAndReportDialogShows) {
    XSession session;
    XtermTarget target(session);
    ASSERT_NE(target.Client(), 0u);
    ASSERT_TRUE(WaitFor([&] { return session.ActiveWindow() == target.Client(); }));

    {
        ChildProcess showcase({LANMO_FEEDBACK_SHOWCASE, "alert"}, session.Env(), true, true);
        ASSERT_EQ(showcase.ReadLine(30s).value_or("none"), "shown");
        EXPECT_EQ(session.ActiveWindow(), target.Client());
        EXPECT_EQ(session.FocusClient(), target.Client());
        const std::string shot = session.Screenshot("feedback-alert");
        EXPECT_GT(std::filesystem::file_size(shot), 1000u);
        showcase.CloseStdin();
        EXPECT_TRUE(showcase.WaitExit(20s).has_value());
    }
    for (const char* mode : {"report", "failure"}) {
        ChildProcess showcase({LANMO_FEEDBACK_SHOWCASE, mode}, session.Env(), true, true);
        ASSERT_EQ(showcase.ReadLine(30s).value_or("none"), "shown");
        const std::string shot = session.Screenshot(std::string("feedback-") + mode);
        EXPECT_GT(std::filesystem::file_size(shot), 1000u);
        showcase.CloseStdin();
        EXPECT_TRUE(showcase.WaitExit(20s).has_value());
    }
}

TEST(FeedbackOnX, AlertStaysWhileThePointerRestsOnIt) {
    XSession session;
    ChildProcess showcase({LANMO_FEEDBACK_SHOWCASE, "single"}, session.Env(), true, true);
    const std::string line = showcase.ReadLine(30s).value_or("none");
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "shown %d %d %d %d", &x, &y, &w, &h), 4) << line;
    const auto movePointer = [&](int px, int py) {
        ChildProcess move({"xdotool", "mousemove", std::to_string(px), std::to_string(py)},
                          session.Env());
        move.WaitExit();
    };
    movePointer(x + w / 2, y + h / 2);
    // Well past two stays with the pointer on it: still there.
    EXPECT_FALSE(showcase.ReadLine(7s).has_value()) << "closed under the pointer";
    movePointer(5, 5);
    EXPECT_EQ(showcase.ReadLine(15s).value_or("none"), "closed");
    showcase.CloseStdin();
    EXPECT_TRUE(showcase.WaitExit(20s).has_value());
}

} // namespace
} // namespace lanmo::e2e
