#include "lookup_fixture.h"

#include <gtest/gtest.h>

namespace lanmo::lookup::testing {
namespace {

class CharacterMode : public ::testing::Test {
protected:
    void SetUp() override {
        f.tables.SpecialCharSetNames = u"大写数字\n箭头"_s;
        f.tables.SpecialCharSets->setText(u"壹贰叁\n"_s + Chars(30, 500));
        f.tables.LanguageNames = u"英语\n希腊语"_s;
        f.tables.LanguageAlphabets->setText(u"ABC\nΑΒΓ"_s);
    }
    LookupFixture f;
};

TEST_F(CharacterMode, EnteringShowsTheFirstLanguageWhateverTheCaption) {
    LookupPanel& panel = f.Start(kCharacterMode);
    panel.LanguageButtonClick();
    panel.LanguageListClick(1);
    EXPECT_EQ(panel.languageList().caption, u"希腊语"_s);
    EXPECT_EQ(Cells(f.Candidates()).join(QString()), u"ΑΒΓ"_s);
    panel.SwitchIME(kStrokeMode);
    panel.SwitchIME(kCharacterMode);
    EXPECT_EQ(panel.languageList().caption, u"希腊语"_s);
    const GridGeometry& g = f.Candidates().geometry();
    EXPECT_EQ(g.columns, 12);
    EXPECT_EQ(g.rows, 1);
    EXPECT_EQ(g.scrollBars, ScrollBars::Both);
    EXPECT_EQ(Cells(f.Candidates()).join(QString()), u"ABC"_s);
    EXPECT_FALSE(panel.controls().leftColumnVisible);
    EXPECT_FALSE(panel.controls().editInputVisible);
    EXPECT_TRUE(panel.controls().specialCharButtonVisible);
}

TEST_F(CharacterMode, ThirtyCharactersFillThreeRowsOfTwelve) {
    LookupPanel& panel = f.Start(kCharacterMode);
    panel.SpecialCharButtonClick();
    panel.SpecialCharListClick(1);
    EXPECT_EQ(panel.specialCharList().caption, u"箭头"_s);
    EXPECT_EQ(f.Candidates().geometry().rows, 3);
    const QStringList cells = Cells(f.Candidates());
    EXPECT_EQ(cells.mid(0, 30).join(QString()), Chars(30, 500));
    EXPECT_EQ(cells.mid(30).join(QString()), QString()) << "6 empty cells";
    EXPECT_EQ(cells.size(), 36);
}

TEST_F(CharacterMode, CommitKeepsTheTable) {
    LookupPanel& panel = f.Start(kCharacterMode);
    f.tables.FollowUpCharacters->setText(u"B=xyz"_s);
    const QStringList before = Cells(f.Candidates());
    panel.ClickCandidateCell(0, 1);
    panel.ClickCandidateCell(0, 1);
    EXPECT_EQ(f.output.sent, (QStringList{u"B"_s, u"B"_s}));
    EXPECT_EQ(f.output.lastChoice, u"B"_s);
    EXPECT_EQ(Cells(f.Candidates()), before);
    // A list choice after a commit still shows its table.
    panel.SpecialCharListClick(0);
    EXPECT_EQ(Cells(f.Candidates()).join(QString()), u"壹贰叁"_s);
}

TEST_F(CharacterMode, OpeningOneListClosesTheOther) {
    LookupPanel& panel = f.Start(kCharacterMode);
    panel.SpecialCharButtonClick();
    EXPECT_TRUE(panel.specialCharList().listVisible);
    panel.LanguageButtonClick();
    EXPECT_FALSE(panel.specialCharList().listVisible);
    EXPECT_FALSE(panel.specialCharList().down);
    EXPECT_TRUE(panel.languageList().listVisible);
    EXPECT_TRUE(panel.languageList().down);
    panel.LanguageButtonClick();
    EXPECT_FALSE(panel.languageList().listVisible);
}

TEST_F(CharacterMode, SwitchingToStrokesWithAListOpenHidesBoth) {
    LookupPanel& panel = f.Start(kCharacterMode);
    panel.LanguageButtonClick();
    panel.SwitchIME(kStrokeMode);
    for (const DropDown* d : {&panel.specialCharList(), &panel.languageList()}) {
        EXPECT_FALSE(d->listVisible);
        EXPECT_FALSE(d->down);
    }
    EXPECT_FALSE(panel.controls().languageButtonVisible);
    EXPECT_TRUE(panel.controls().leftColumnVisible);
    EXPECT_EQ(f.Candidates().geometry().columns, 6);
    EXPECT_TRUE(Cells(f.Candidates()).join(QString()).isEmpty());
}

TEST_F(CharacterMode, ListItemOutsideTheSetsShowsNothing) {
    f.tables.SpecialCharSets->setText(u"壹贰叁"_s); // one set for two names
    LookupPanel& panel = f.Start(kCharacterMode);
    panel.SpecialCharListClick(1);
    EXPECT_TRUE(Cells(f.Candidates()).join(QString()).isEmpty());
}

} // namespace
} // namespace lanmo::lookup::testing
