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

#include <X11/Xatom.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lanmo::e2e {
namespace {

// A 32-bit property of a window as numbers; empty if it is not set.
std::vector<long> Longs(Display* x, Window w, const char* property, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(x, w, XInternAtom(x, property, False), 0, 64, False, type, &actual,
                           &format, &count, &after, &data) == Success &&
        data && format == 32)
        values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data)
        XFree(data);
    return values;
}

std::vector<std::string> AtomNames(Display* x, Window w, const char* property) {
    std::vector<std::string> names;
    for (const long atom : Longs(x, w, property, XA_ATOM)) {
        char* name = XGetAtomName(x, static_cast<Atom>(atom));
        names.emplace_back(name ? name : "");
        if (name)
            XFree(name);
    }
    return names;
}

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

// A notice is a small tool window: its caption and close box, nothing to
// maximise, and to managers that read the Motif hints nothing to minimise
// either (openbox offers minimise to every tool window whatever the hints).
TEST(FeedbackOnX, ANoticeIsAToolWindowWithoutMaximise) {
    XSession session;
    ChildProcess showcase({LANMO_FEEDBACK_SHOWCASE, "single"}, session.Env(), true, true);
    ASSERT_EQ(showcase.ReadLine(30s).value_or("none").rfind("shown", 0), 0u);
    const Window notice = session.FindClient("feedback_showcase");
    ASSERT_NE(notice, 0u);
    std::vector<std::string> actions;
    ASSERT_TRUE(WaitFor([&] {
        actions = AtomNames(session.X(), notice, "_NET_WM_ALLOWED_ACTIONS");
        return !actions.empty();
    }));
    const auto offered = [&](const std::string& action) {
        return std::find(actions.begin(), actions.end(), action) != actions.end();
    };
    for (const char* refused : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_RESIZE"})
        EXPECT_FALSE(offered(refused)) << refused;
    EXPECT_TRUE(offered("_NET_WM_ACTION_CLOSE"));

    const Atom motifType = XInternAtom(session.X(), "_MOTIF_WM_HINTS", False);
    const std::vector<long> motif = Longs(session.X(), notice, "_MOTIF_WM_HINTS", motifType);
    ASSERT_GE(motif.size(), 3u);
    constexpr long kFunctionsGiven = 1, kDecorationsGiven = 2;
    constexpr long kFunctionMinimise = 8, kFunctionMaximise = 16;
    constexpr long kDecorMinimise = 32, kDecorMaximise = 64;
    ASSERT_TRUE(motif[0] & kFunctionsGiven) << "without the flag every function is allowed";
    EXPECT_EQ(motif[1] & (kFunctionMinimise | kFunctionMaximise), 0);
    if (motif[0] & kDecorationsGiven) {
        EXPECT_EQ(motif[2] & (kDecorMinimise | kDecorMaximise), 0);
    }
    session.Screenshot("feedback-notice-frame");
    showcase.CloseStdin();
    EXPECT_TRUE(showcase.WaitExit(20s).has_value());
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
