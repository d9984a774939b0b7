// GoogleTest before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "mixed_sequence.h"

#include "package_query.h"

#include <string>

namespace lanmo::e2e {

void ClickTheMixedSequence(PanelSession& panel, WaylandTarget& target,
                           const std::function<void(int, int)>& click) {
    // Stroke code 5252 lists a character outside the BMP first.
    const std::string astral = Character(Dict({"get", "StrokeCharacters", "5252"}), 0);
    ASSERT_EQ(astral.size(), 4u) << "not outside the BMP: " << astral;
    const Spot o = panel.Origin();
    const std::string start = "字，"; // the label before any commit, a comma
    const struct {
        Spot spot;
        std::string shows; // the program's text after the click; empty: unchanged
    } clicks[] = {
        {kLabel, "字"},
        {kComma, start},
        {StrokeKey(5), {}}, // strokes type nothing: the panel shows what they find
        {StrokeKey(2), {}},
        {StrokeKey(5), {}},
        {StrokeKey(2), {}},
        {kFirstCandidate, start + astral},
        {kLabel, start + astral + astral}, // the last commit again
        {kFullStop, start + astral + astral + "."},
        {kSpace, start + astral + astral + ". "},
        {kComma, start + astral + astral + ". ，"},
        {kBackspace, start + astral + astral + ". "},
        {kReturn, start + astral + astral + ". \n"},
    };
    for (const auto& [spot, shows] : clicks) {
        const std::string before = panel.Picture();
        click(o.x + spot.x, o.y + spot.y);
        if (shows.empty())
            ASSERT_TRUE(WaitFor([&] { return panel.Picture() != before; }));
        else
            ASSERT_TRUE(target.Shows(shows))
                << "expected \"" << shows << "\", received \"" << target.Typed() << "\"";
        // After a candidate the panel shows the characters that follow it.
        if (spot.x == kFirstCandidate.x && spot.y == kFirstCandidate.y) {
            EXPECT_TRUE(panel.ShowsItsState({})) << "the panel does not show what it holds";
        }
    }
}

} // namespace lanmo::e2e
