// The panel as a person uses it: a real X server with openbox, a program
// being typed into, the panel clicked with xdotool.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>

#include "panel_session.h"
#include "targets.h"
#include "x_session.h"

#include <X11/Xutil.h>

#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include <unistd.h>

namespace lanmo::e2e {
namespace {

namespace fs = std::filesystem;

// Where controls lie in the panel.
constexpr Spot kLabel{3 + 182 + 12, 48 + 15};
constexpr Spot kComma{3 + 206 + 12, 48 + 15};
constexpr Spot kFullStop{3 + 326 + 12, 48 + 15};
constexpr Spot kBackspace{181 + 13, 8};
constexpr Spot kSpace{207 + 13, 8};
constexpr Spot kReturn{233 + 13, 8};
constexpr Spot kMinimise{285 + 13, 8};
constexpr Spot kLogo{60, 10};
constexpr Spot kStroke1{3 + 14, 82 + 14};
// First cell of the candidate grid in stroke mode (6 columns of 26 px,
// centred right of the 184-px left column).
constexpr Spot kFirstCandidate{3 + 188 + 14, 82 + 12};
constexpr Spot kHandwritingTab{3 + 5 * 50 + 25, 22 + 13};
// The pad lies over the input row's left part and the left column.
constexpr Spot kPad{3, 48};
// First candidate in handwriting mode, right of the pad.
constexpr Spot kFirstHandwritten{203, 95};

class Panel : public ::testing::TestWithParam<const char*> {};

TEST_P(Panel, ClicksTypeIntoTheTargetWhichKeepsTheFocus) {
    PanelSession p;
    auto target = StartTarget(GetParam(), p.session);
    const Window client = target->Client();
    ASSERT_NE(p.Start(), 0u) << "the panel did not appear";
    p.session.Activate(client);
    ASSERT_TRUE(WaitFor([&] { return p.session.FocusClient() == client; }));

    p.Click(kLabel);   // "字" before any commit
    p.Click(kComma);   // "，"
    p.Click(kStroke1); // stroke 一: the candidates start with 一
    p.Click(kFirstCandidate);
    p.Click(kFullStop); // "."
    p.Click(kSpace);
    p.Click(kLabel); // the last commit again
    p.Click(kComma);
    p.Click(kComma);
    p.Click(kBackspace);
    p.Click(kReturn);
    EXPECT_TRUE(target->ReceivedLine("字，一. 一，")) << target->Received();
    EXPECT_EQ(p.session.FocusClient(), client);
    EXPECT_EQ(p.session.ActiveWindow(), client);
    p.session.Screenshot(std::string("panel-") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Targets, Panel, ::testing::Values("lineedit", "xterm"));

// Draws a stroke as a mouse reports it: a press, small steps, a release.
void DrawStroke(PanelSession& p, Spot from, int dx, int dy) {
    const Spot o = p.Origin();
    std::vector<std::string> args{"mousemove", std::to_string(o.x + kPad.x + from.x),
                                  std::to_string(o.y + kPad.y + from.y), "mousedown", "1"};
    for (int i = 0; i < 20; ++i) {
        args.insert(args.end(), {"mousemove_relative", "--", std::to_string(dx / 20),
                                 std::to_string(dy / 20), "sleep", "0.01"});
    }
    args.insert(args.end(), {"mouseup", "1"});
    p.Xdotool(args);
}

TEST(PanelHandwriting, DrawnCharacterIsOfferedAndTyped) {
    PanelSession p;
    XtermTarget target(p.session);
    ASSERT_NE(p.Start(), 0u);
    p.session.Activate(target.Client());
    ASSERT_TRUE(WaitFor([&] { return p.session.FocusClient() == target.Client(); }));

    p.Click(kHandwritingTab);
    std::this_thread::sleep_for(500ms);
    DrawStroke(p, {40, 90}, 100, 0); // 十: the horizontal stroke,
    DrawStroke(p, {90, 40}, 0, 100); // then the vertical one
    // The candidates arrive from the recognition service; then pick the first.
    std::this_thread::sleep_for(2s);
    p.Click(kFirstHandwritten);
    p.Click(kReturn);
    ASSERT_TRUE(WaitFor([&] { return target.Received().find('\n') != std::string::npos; }, 20s))
        << target.Received();
    const std::string line = target.Received();
    // One character of the CJK block, three bytes of UTF-8, then the line end.
    ASSERT_EQ(line.size(), 4u) << line;
    EXPECT_EQ(static_cast<unsigned char>(line[0]) & 0xF0, 0xE0) << line;
    EXPECT_EQ(p.session.FocusClient(), target.Client());
    p.session.Screenshot("panel-handwriting");
}

TEST(PanelWindow, DragHideAndSecondStart) {
    PanelSession p;
    auto target = StartTarget("lineedit", p.session);
    ASSERT_NE(p.Start(), 0u);
    p.session.Activate(target->Client());
    ASSERT_TRUE(WaitFor([&] { return p.session.FocusClient() == target->Client(); }));

    // A drag on the logo moves the panel by the pointer's distance.
    const Spot before = p.Origin();
    p.Xdotool({"mousemove", std::to_string(before.x + kLogo.x), std::to_string(before.y + kLogo.y),
               "mousedown", "3", "mousemove_relative", "--", "-40", "25", "mouseup", "3"});
    ASSERT_TRUE(WaitFor([&] {
        const Spot now = p.Origin();
        return now.x == before.x - 40 && now.y == before.y + 25;
    })) << "panel at "
        << p.Origin().x << "," << p.Origin().y;

    // Minimise hides it; a second start brings it back in place, inactive,
    // and exits at once.
    const Spot at = p.Origin();
    p.Click(kMinimise);
    ASSERT_TRUE(WaitFor([&] { return !p.Mapped(); }));
    auto second = p.StartPanel();
    const auto status = second->WaitExit(30s);
    ASSERT_TRUE(status.has_value()) << "the second start kept running";
    EXPECT_EQ(*status, 0);
    ASSERT_TRUE(WaitFor([&] { return p.Mapped(); }));
    EXPECT_EQ(p.Origin().x, at.x);
    EXPECT_EQ(p.Origin().y, at.y);
    EXPECT_EQ(p.session.FocusClient(), target->Client());
}

} // namespace
} // namespace lanmo::e2e
