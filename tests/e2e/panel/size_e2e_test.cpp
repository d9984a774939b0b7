// The panel at each of its sizes, chosen under "大小" and stored for the next
// start: the whole window grows, and a candidate, a symbol and a character
// drawn on the pad type as at 100 %. Spots are given at 100 % and scaled.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>
// Qt before Xlib, whose macros clash with Qt's names.
#include <QString>

#include "package_query.h"
#include "panel_session.h"
#include "targets.h"
#include "x_session.h"
#include "xterm_panel_test.h"

#include <X11/Xlib.h>

#include <string>

namespace lanmo::e2e {
namespace {

constexpr Spot kPad{3, kInputRowTop};
constexpr Spot kFirstHandwritten{203, 95};

class PanelSize : public XtermPanelTest, public ::testing::WithParamInterface<int> {
public:
    // 十 drawn with the mouse, at 100 % in the pad's own points.
    void DrawTen() {
        const Spot strokes[][2] = {{{30, 95}, {160, 95}}, {{95, 25}, {95, 170}}};
        for (const auto& [from, to] : strokes) {
            for (int k = 0; k <= 20; ++k) {
                const Spot at = p_.OnScreen({kPad.x + from.x + (to.x - from.x) * k / 20,
                                             kPad.y + from.y + (to.y - from.y) * k / 20});
                p_.Xdotool({"mousemove", std::to_string(at.x), std::to_string(at.y)});
                if (k == 0)
                    p_.Xdotool({"mousedown", "1"});
            }
            p_.Xdotool({"mouseup", "1"});
        }
    }

protected:
    void BeforeStart() override { p_.SetPanelSize(GetParam()); }
};

TEST_P(PanelSize, CandidateSymbolAndPadTypeAsAt100) {
    const std::string size = std::to_string(GetParam());
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(p_.session.X(), p_.window_, &a));
    EXPECT_NEAR(a.width, 356 * p_.Scale(), 1.5);
    EXPECT_NEAR(a.height, 237 * p_.Scale(), 1.5);
    // Inside the screen, whatever its size.
    const Spot o = p_.Origin();
    EXPECT_GE(o.x, 0);
    EXPECT_GE(o.y, 0);
    EXPECT_LE(o.x + a.width, 1280);
    EXPECT_LE(o.y + a.height, 800);

    p_.Click(StrokeKey(1));
    p_.Click(CandidateCell(0, 0));
    std::string typed = Character(Dict({"get", "StrokeCharacters", "1"}), 0);
    ExpectTyped(typed);
    EXPECT_TRUE(p_.ShowsItsState("size-" + size + "-candidate"));

    p_.Click(Tab(4));
    p_.Click(TableCell(0, 0));
    typed += Character(Dict({"line", "LanguageAlphabets", "0"}), 0);
    ExpectTyped(typed);

    p_.Click(Tab(5));
    DrawTen();
    // The service sees the same ink at every size: 十 comes first.
    WaitUntilStill(p_.session.X(), p_.window_, 20s, 2s);
    p_.Click(kFirstHandwritten);
    ExpectTyped(typed + "十");
    p_.session.Screenshot("size-" + size + "-pad");
    EXPECT_EQ(p_.session.FocusClient(), target_->Client()) << "the target lost the focus";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PanelSize, ::testing::Values(100, 125, 150, 200),
                         [](const ::testing::TestParamInfo<int>& size) {
                             return "Percent" + std::to_string(size.param);
                         });

} // namespace
} // namespace lanmo::e2e
