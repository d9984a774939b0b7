// What the panel shows is what the next click types. After a click the
// panel's pixels must show its new state: the characters that follow the
// one typed, the label with that character, the ink on the pad. Judged on
// the screen of the real program with its real package, typing into xterm;
// what each click must type is read from the package with lanmo-dict.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>
// Qt before Xlib, whose macros clash with Qt's names.
#include <QString>

#include "package_query.h"
#include "panel_session.h"
#include "targets.h"
#include "x_session.h"
#include "xterm_panel_test.h"

#include <functional>
#include <string>
#include <thread>

namespace lanmo::e2e {
namespace {

// The candidates right of the left column (or of the pad), and the label.
constexpr Area kCandidates{3 + 188, kGridsTop, 356 - 3 - 188, 237 - kGridsTop};
constexpr Area kLabelArea{3 + 182, kInputRowTop + 1, 24, 28};
// The pad covers the input row's left part and the left column; its clear
// button is in its corner. First candidate right of it.
constexpr Spot kPad{3, kInputRowTop};
constexpr Area kPadArea{3, kInputRowTop, 183, 183};
constexpr Spot kPadClear{3 + 9, kInputRowTop + 9};
constexpr Spot kFirstHandwritten{203, 95};

class Screen : public XtermPanelTest {
public:
    // 十 drawn on the pad with the mouse, a little apart each time.
    void DrawTen() {
        const Spot o = p_.Origin();
        const int shift = drawings_++ % 3 * 3;
        const Spot strokes[][2] = {{{30, 95}, {160, 95 + shift}}, {{95 + shift, 25}, {95, 170}}};
        for (const auto& [from, to] : strokes) {
            p_.Xdotool({"mousemove", std::to_string(o.x + kPad.x + from.x),
                        std::to_string(o.y + kPad.y + from.y), "mousedown", "1"});
            for (int k = 1; k <= 20; ++k)
                p_.Xdotool({"mousemove",
                            std::to_string(o.x + kPad.x + from.x + (to.x - from.x) * k / 20),
                            std::to_string(o.y + kPad.y + from.y + (to.y - from.y) * k / 20)});
            p_.Xdotool({"mouseup", "1"});
        }
        WaitUntilStill(p_.session.X(), p_.window_, 20s, 2s);
    }

private:
    int drawings_ = 0;
};

// How each mode reaches a candidate: the clicks, the cell, what it shows.
struct ModeWay {
    const char* name;
    std::function<std::string(Screen&, PanelSession&)> reach; // the character in `cell`
    Spot cell;
    bool followsUp; // the grid then offers the characters that follow
};

std::string StrokeOne(Screen&, PanelSession& p) {
    p.Click(StrokeKey(1));
    return Character(Dict({"get", "StrokeCharacters", "1"}), 0);
}

std::string FirstRadical(Screen&, PanelSession& p) {
    p.Click(Tab(1));
    p.Click({3 + 45, kInputRowTop + 34 + 4 + 10});          // 部首
    p.Click({3 + 45, kGridsTop + 4 + 21 + 2 + 1 * 18 + 9}); // "1画部首"
    const std::string radical = Character(Dict({"line", "RadicalGroups", "1"}), 0);
    p.Click(KeyCell(0, 0, 28, 1));
    return Character(Dict({"get", "RadicalCharacters", radical}), 0);
}

std::string SyllableOfZ(Screen&, PanelSession& p) {
    constexpr int kZ = 374; // first syllable line of the initial z
    p.Click(Tab(2));
    p.Click(KeyCell(4, 2, 35));                       // "z字"
    p.Click({3 + 188 + 38, kGridsTop + 1 + 23 + 11}); // its third syllable
    return Character(Dict({"line", "SyllableCharacters", std::to_string(kZ + 2)}), 0);
}

std::string FourCorner5000(Screen&, PanelSession& p) {
    p.Click(Tab(3));
    p.Click(KeyCell(0, 4, 28));                                         // 5
    p.Click(KeyCell(2, 3, 28), 1, {"--repeat", "3", "--delay", "100"}); // 000
    return Character(Dict({"get", "FourCornerCharacters", "5000"}), 0);
}

std::string TenOnThePad(Screen& s, PanelSession& p) {
    p.Click(Tab(5));
    WaitUntilStill(p.session.X(), p.window_, 20s);
    s.DrawTen();
    return "十";
}

std::string FirstSymbol(Screen&, PanelSession& p) {
    p.Click(Tab(4));
    p.Click({3 + 37, kInputRowTop + 4 + 10});                  // the symbol sets' list
    p.Click({3 + 37, kInputRowTop + 4 + 21 + 2 + 0 * 18 + 9}); // its first set
    return Character(Dict({"line", "SpecialCharSets", "0"}), 0);
}

void PrintTo(const ModeWay& way, std::ostream* out) {
    *out << way.name;
}

class ScreenAfterCandidate : public Screen, public ::testing::WithParamInterface<ModeWay> {};

// The candidate typed; the grid shows what follows it, the label shows it,
// and a second click on the same cell types what the cell shows now.
TEST_P(ScreenAfterCandidate, ShowsWhatTheNextClickTypes) {
    const ModeWay& way = GetParam();
    const std::string character = way.reach(*this, p_);
    ASSERT_FALSE(character.empty());
    ASSERT_NE(character, "字") << "the label shows 字 before any commit";
    ASSERT_TRUE(p_.ShowsItsState(std::string("screen-") + way.name + "-found"));
    const std::string candidatesBefore = p_.Pixels(kCandidates);
    const std::string labelBefore = p_.Pixels(kLabelArea);

    p_.Click(way.cell);
    ExpectTyped(character);
    EXPECT_TRUE(p_.ShowsItsState(std::string("screen-") + way.name + "-typed"))
        << "the panel does not show what it holds after a candidate click";
    EXPECT_NE(p_.Pixels(kLabelArea), labelBefore) << "the label does not show " << character;

    std::string next = character;
    if (way.followsUp) {
        next = Character(Dict({"get", "FollowUpCharacters", character}), 0);
        ASSERT_FALSE(next.empty());
        EXPECT_NE(p_.Pixels(kCandidates), candidatesBefore)
            << "the grid still shows what it showed before " << character << " was typed";
    }
    p_.Click(way.cell);
    ExpectTyped(character + next);
    EXPECT_TRUE(p_.ShowsItsState(std::string("screen-") + way.name + "-again"));
    EXPECT_EQ(p_.session.FocusClient(), target_->Client()) << "the target lost the focus";
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, ScreenAfterCandidate,
    ::testing::Values(ModeWay{"strokes", StrokeOne, CandidateCell(0, 0), true},
                      ModeWay{"radicals", FirstRadical, CandidateCell(0, 0), true},
                      ModeWay{"pinyin", SyllableOfZ, CandidateCell(0, 0), true},
                      ModeWay{"four-corner", FourCorner5000, CandidateCell(0, 0), true},
                      ModeWay{"handwriting", TenOnThePad, kFirstHandwritten, true},
                      ModeWay{"symbols", FirstSymbol, TableCell(0, 0), false}),
    [](const ::testing::TestParamInfo<ModeWay>& mode) {
        std::string name = mode.param.name;
        std::erase(name, '-');
        return name;
    });

// The pointer resting on a candidate shows its readings in a tool tip of its
// own, without taking the focus from the target, and a click still types.
TEST_F(Screen, RestingPointerShowsAReadingWithoutTakingTheFocus) {
    p_.Click(StrokeKey(1));
    // Off the panel, so that the stroke key's own tip goes first.
    p_.Xdotool({"mousemove", "0", "0"});
    ASSERT_TRUE(WaitFor([&] { return ShownToolTip(p_.session.X()) == 0; }, 10s));
    ASSERT_TRUE(WaitUntilStill(p_.session.X(), p_.window_, 20s, 500ms));
    const Spot o = p_.Origin();
    const Spot cell = CandidateCell(0, 0);
    p_.Xdotool({"mousemove", std::to_string(o.x + cell.x - 2), std::to_string(o.y + cell.y)});
    p_.Xdotool({"mousemove", std::to_string(o.x + cell.x), std::to_string(o.y + cell.y)});
    Window tip = 0;
    ASSERT_TRUE(WaitFor([&] { return (tip = ShownToolTip(p_.session.X())) != 0; }, 10s))
        << "no tool tip over the first candidate";
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(p_.session.X(), tip, &a));
    // Three lines: the character, its reading, its strokes.
    EXPECT_GT(a.height, 40);
    // For the eye only: the tip painted.
    std::this_thread::sleep_for(300ms);
    p_.session.Screenshot("reading-tip");
    EXPECT_EQ(p_.session.FocusClient(), target_->Client()) << "the tip took the focus";

    const std::string first = Character(Dict({"get", "StrokeCharacters", "1"}), 0);
    p_.Click(cell);
    ExpectTyped(first);
}

// Every other kind of action, one after another, each followed by a look at
// the screen: keys, paging, tabs, lists, the head's keys, the label, the
// pad's ink and its clearing.
TEST_F(Screen, EveryActionIsShown) {
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"stroke-key", [&] { p_.Click(StrokeKey(2)); }},
        {"candidate", [&] { p_.Click(CandidateCell(0, 0)); }},
        {"page-down", [&] { p_.Click(CandidateCell(5, 5)); }},
        {"page-up", [&] { p_.Click(CandidateCell(5, 4)); }},
        {"backspace", [&] { p_.Click(kBackspace); }},
        {"space", [&] { p_.Click(kSpace); }},
        {"return", [&] { p_.Click(kReturn); }},
        {"label", [&] { p_.Click(kLabel); }},
        {"comma", [&] { p_.Click(kComma); }},
        {"radicals-tab", [&] { p_.Click(Tab(1)); }},
        {"list-open",
         [&] {
             p_.Click({3 + 45, kInputRowTop + 34 + 4 + 10});
         }},
        {"list-pick",
         [&] {
             p_.Click({3 + 45, kGridsTop + 4 + 21 + 2 + 2 * 18 + 9});
         }},
        {"radical", [&] { p_.Click(KeyCell(0, 1, 28, 1)); }},
        {"radical-candidate", [&] { p_.Click(CandidateCell(0, 1)); }},
        {"handwriting-tab", [&] { p_.Click(Tab(5)); }},
        {"drawing", [&] { DrawTen(); }},
        {"pad-candidate", [&] { p_.Click(kFirstHandwritten); }},
        {"drawing-again",
         [&] {
             const std::string padBefore = p_.Pixels(kPadArea);
             DrawTen();
             EXPECT_NE(p_.Pixels(kPadArea), padBefore)
                 << "the ink of the next drawing is not shown";
         }},
        {"pad-clear", [&] { p_.Click(kPadClear); }},
        {"strokes-tab", [&] { p_.Click(Tab(0)); }},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_TRUE(p_.ShowsItsState(std::string("screen-step-") + step.name))
            << "after " << step.name;
    }
    EXPECT_EQ(p_.session.FocusClient(), target_->Client()) << "the target lost the focus";
}

} // namespace
} // namespace lanmo::e2e
