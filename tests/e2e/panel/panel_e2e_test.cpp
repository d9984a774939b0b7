// The panel as a person uses it: a real X server with openbox, a program
// being typed into, the panel clicked with xdotool.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>

#include "panel_session.h"
#include "targets.h"
#include "x_session.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace lanmo::e2e {
namespace {

namespace fs = std::filesystem;

// Where controls lie in the panel.
// (The label, punctuation, head keys and first candidate: panel_session.h.)
constexpr Spot kMinimise{285 + 13, 8};
constexpr Spot kLogo{60, 10};
constexpr Spot kStroke1 = StrokeKey(1);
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

// Clicks go wherever the focus is now, though the panel no longer asks the
// server where it is while nothing has moved it.
TEST(PanelTargets, ClicksFollowTheFocusFromProgramToProgram) {
    PanelSession p;
    auto xterm = StartTarget("xterm", p.session);
    auto edit = StartTarget("lineedit", p.session);
    ASSERT_NE(p.Start(), 0u) << "the panel did not appear";
    const auto typeInto = [&](Target& target, const std::vector<Spot>& clicks) {
        p.session.Activate(target.Client());
        ASSERT_TRUE(WaitFor([&] { return p.session.FocusClient() == target.Client(); }));
        for (const Spot spot : clicks)
            p.Click(spot);
    };
    typeInto(*xterm, {kComma, kFullStop, kReturn});
    ASSERT_TRUE(xterm->ReceivedLine("，.")) << xterm->Received();
    typeInto(*edit, {kFullStop, kComma, kReturn});
    ASSERT_TRUE(edit->ReceivedLine(".，")) << edit->Received();
    typeInto(*xterm, {kComma, kReturn});
    EXPECT_TRUE(xterm->ReceivedLine("，.\n，")) << xterm->Received(); // both lines
    EXPECT_TRUE(edit->ReceivedLine(".，")) << edit->Received();       // nothing more
}

using Stroke = std::vector<Spot>; // pad pixels, y down

// Draws strokes as a mouse reports them: a press, steps of a few pixels along
// each line, a release. No hand draws the same pixels twice: each drawing is
// moved a little from the last. A server that falls behind keeps only the
// newest of the motions waiting for it, which cuts corners off a stroke: each
// step waits until the server has taken the one before.
void Draw(PanelSession& p, const std::vector<Stroke>& strokes) {
    static int drawings = 0;
    ++drawings;
    const Spot o{p.Origin().x + drawings % 5 - 2, p.Origin().y + drawings / 5 % 5 - 2};
    Display* x = p.session.X();
    auto moveTo = [&](double px, double py) {
        const int tx = o.x + kPad.x + int(px), ty = o.y + kPad.y + int(py);
        XTestFakeMotionEvent(x, -1, tx, ty, CurrentTime);
        XSync(x, False);
        WaitFor([&] { return p.session.PointerAt(tx, ty); });
        std::this_thread::sleep_for(10ms);
    };
    for (const Stroke& stroke : strokes) {
        // The press first: a move sent before the server has taken it would
        // be a move without the button.
        p.Xdotool({"mousemove", std::to_string(o.x + kPad.x + stroke[0].x),
                   std::to_string(o.y + kPad.y + stroke[0].y), "mousedown", "1"});
        for (std::size_t i = 1; i < stroke.size(); ++i) {
            const Spot a = stroke[i - 1], b = stroke[i];
            const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / 6));
            for (int k = 1; k <= steps; ++k)
                moveTo(a.x + (b.x - a.x) * double(k) / steps,
                       a.y + (b.y - a.y) * double(k) / steps);
        }
        p.Xdotool({"mouseup", "1"});
    }
}

// Strokes i and i + 1 in the other order.
std::vector<Stroke> Swapped(std::vector<Stroke> strokes, std::size_t i) {
    std::swap(strokes[i], strokes[i + 1]);
    return strokes;
}

// Strokes i and i + 1 in one movement: the pointer goes on to the next start.
std::vector<Stroke> Joined(std::vector<Stroke> strokes, std::size_t i) {
    strokes[i].insert(strokes[i].end(), strokes[i + 1].begin(), strokes[i + 1].end());
    strokes.erase(strokes.begin() + std::ptrdiff_t(i) + 1);
    return strokes;
}

struct Handwritten {
    const char* character;
    std::vector<Stroke> strokes; // in the standard order, as a quick mouse draws them
    std::size_t swap, join;      // the pair written in the other order, the pair joined
};

const Handwritten kHandwritten[] = {
    {"中",
     {{{40, 55}, {40, 110}},
      {{40, 55}, {145, 55}, {145, 110}},
      {{40, 108}, {145, 108}},
      {{92, 20}, {92, 170}}},
     2,
     1},
    {"人", {{{95, 25}, {85, 90}, {35, 160}}, {{88, 85}, {120, 130}, {160, 160}}}, 0, 0},
    {"口",
     {{{45, 45}, {45, 140}}, {{45, 45}, {140, 45}, {140, 140}}, {{45, 138}, {140, 138}}},
     1,
     1},
    {"大",
     {{{25, 70}, {160, 70}}, {{92, 20}, {90, 90}, {30, 165}}, {{95, 85}, {125, 130}, {165, 165}}},
     0,
     1},
    {"我",
     {{{85, 25}, {40, 45}},
      {{25, 72}, {160, 65}},
      {{70, 40}, {70, 160}, {55, 150}},
      {{25, 125}, {95, 100}},
      {{100, 20}, {130, 110}, {165, 165}, {168, 140}},
      {{150, 85}, {90, 150}},
      {{130, 25}, {145, 40}}},
     1,
     5},
};

// The character typed by the handwriting candidate at `rank` (0 first) for
// these strokes; clicking a candidate clears the pad, so each rank is a new
// drawing.
std::string TypedFor(PanelSession& p, XtermTarget& target, const std::vector<Stroke>& strokes,
                     int rank) {
    const std::size_t before = target.Received().size();
    Draw(p, strokes);
    // The service's answer to the last stroke shown; on a loaded machine it
    // may take longer than a second.
    WaitUntilStill(p.session.X(), p.window_, 20s, 2s);
    p.Click({kFirstHandwritten.x + 26 * rank, kFirstHandwritten.y});
    WaitFor([&] { return target.Received().size() > before; }, 10s);
    return target.Received().substr(before);
}

TEST(PanelHandwriting, DrawnCharactersAreAmongTheFirstThreeInAnyOrder) {
    PanelSession p;
    XtermTarget target(p.session, true);
    ASSERT_NE(p.Start(), 0u);
    p.session.Activate(target.Client());
    ASSERT_TRUE(WaitFor([&] { return p.session.FocusClient() == target.Client(); }));
    p.Click(kHandwritingTab);
    WaitUntilStill(p.session.X(), p.window_, 20s);

    for (const Handwritten& h : kHandwritten) {
        const std::pair<const char*, std::vector<Stroke>> ways[] = {
            {"standard order", h.strokes},
            {"one pair swapped", Swapped(h.strokes, h.swap)},
            {"one pair joined", Joined(h.strokes, h.join)},
        };
        for (const auto& [way, strokes] : ways) {
            std::vector<std::string> offered;
            for (int rank = 0; rank < 3; ++rank) {
                offered.push_back(TypedFor(p, target, strokes, rank));
                if (offered.back() == h.character)
                    break;
            }
            EXPECT_EQ(offered.back(), h.character)
                << h.character << ", " << way << ": the first three were " << offered[0] << " "
                << (offered.size() > 1 ? offered[1] : "") << " "
                << (offered.size() > 2 ? offered[2] : "");
        }
    }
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
