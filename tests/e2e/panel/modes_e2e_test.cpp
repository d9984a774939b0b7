// Every input mode used as a person uses it: the real program and its real
// package on a private X server, a character found by clicks and typed into
// xterm. What each click must type is read from the same package with
// lanmo-dict, so the tests follow the data, not a copy of it.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>
// Qt before Xlib, whose macros clash with Qt's names.
#include <QString>

#include "child_process.h"
#include "package_query.h"
#include "panel_session.h"
#include "targets.h"
#include "x_session.h"
#include "xterm_panel_test.h"

#include <string>
#include <thread>

namespace lanmo::e2e {
namespace {

// The line of a name list that reads `name`; -1 if none.
int LineNamed(const std::string& table, const std::string& name) {
    const int count = std::stoi(Dict({"count", table}));
    for (int i = 0; i < count; ++i)
        if (Dict({"line", table, std::to_string(i)}) == name)
            return i;
    return -1;
}

class Modes : public XtermPanelTest {
protected:
    // Three quick clicks, as a person types one character three times.
    void ClickThrice(Spot spot) { p_.Click(spot, 1, {"--repeat", "3", "--delay", "100"}); }
};

TEST_F(Modes, StrokesPageQuicklyAndType) {
    const std::string one = Dict({"get", "StrokeCharacters", "1"});
    ASSERT_FALSE(Character(one, 3 * 34).empty()) << "stroke 一 lists fewer than four pages";
    p_.Click({3 + 14, kGridsTop + 14}); // stroke 一
    ClickThrice(CandidateCell(5, 5));   // ▼ three times: page 3
    p_.Click(CandidateCell(0, 0));
    ExpectTyped(Character(one, 3 * 34));
    p_.session.Screenshot("modes-strokes");
}

TEST_F(Modes, RadicalGroupThenRadicalThenCharacter) {
    p_.Click(Tab(1));
    p_.Click({3 + 45, kInputRowTop + 34 + 4 + 10}); // 部首 in the left column's first row
    p_.Click({3 + 45, kGridsTop + 4 + 21 + 2 + 1 * 18 + 9}); // "1画部首"
    const std::string radical = Character(Dict({"line", "RadicalGroups", "1"}), 0);
    p_.Click(KeyCell(0, 0, 28, 1));
    p_.Click(CandidateCell(0, 0));
    ExpectTyped(Character(Dict({"get", "RadicalCharacters", radical}), 0));
    p_.session.Screenshot("modes-radicals");
}

TEST_F(Modes, InitialThenSyllableThenCharacter) {
    constexpr int kZ = 374; // first syllable line of the initial z
    p_.Click(Tab(2));
    p_.Click(KeyCell(4, 2, 35)); // "z字"
    std::this_thread::sleep_for(300ms);
    p_.session.Screenshot("modes-syllables");
    // The third syllable of z, in the second row's first cell of the list.
    const std::string syllable = Dict({"line", "PinyinSyllables", std::to_string(kZ + 2)});
    ASSERT_EQ(syllable.rfind('z', 0), 0u) << syllable;
    p_.Click({3 + 188 + 38, kGridsTop + 1 + 23 + 11});
    p_.Click(CandidateCell(0, 0));
    ExpectTyped(Character(Dict({"line", "SyllableCharacters", std::to_string(kZ + 2)}), 0));
}

TEST_F(Modes, FourCornerDigitsTypedQuickly) {
    p_.Click(Tab(3));
    p_.Click(KeyCell(0, 4, 28));    // 5
    ClickThrice(KeyCell(2, 3, 28)); // 0 three times
    const std::string found = Dict({"get", "FourCornerCharacters", "5000"});
    ASSERT_FALSE(found.empty());
    p_.Click(CandidateCell(0, 0));
    ExpectTyped(Character(found, 0));
    p_.session.Screenshot("modes-four-corner");
}

TEST_F(Modes, SymbolSetAndAlphabetFromTheirLists) {
    const int circled = LineNamed("SpecialCharSetNames", "带圈数字");
    const int greek = LineNamed("LanguageNames", "希腊语");
    ASSERT_GE(circled, 0);
    ASSERT_GE(greek, 0);
    ASSERT_LT(circled, 8) << "the list shows eight items without scrolling";
    ASSERT_LT(greek, 8);

    p_.Click(Tab(4));
    p_.Click({3 + 37, kInputRowTop + 4 + 10}); // 大写数字
    std::this_thread::sleep_for(300ms);
    p_.session.Screenshot("modes-symbol-list");
    p_.Click(ListItem(0, circled));
    ClickThrice(TableCell(0, 0));
    const std::string symbol =
        Character(Dict({"line", "SpecialCharSets", std::to_string(circled)}), 0);
    ExpectTyped(symbol + symbol + symbol);

    p_.Click({3 + 75 + 37, kInputRowTop + 4 + 10}); // 英语
    p_.Click(ListItem(75, greek));
    p_.Click(TableCell(0, 1));
    ExpectTyped(symbol + symbol + symbol +
                Character(Dict({"line", "LanguageAlphabets", std::to_string(greek)}), 1));
    p_.session.Screenshot("modes-alphabet");
}

} // namespace
} // namespace lanmo::e2e
