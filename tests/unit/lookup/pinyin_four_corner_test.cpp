#include "lookup/lookup_texts.h"
#include "lookup_fixture.h"

#include <gtest/gtest.h>

namespace lanmo::lookup::testing {
namespace {

// Syllable i is "s<i>"; its characters are three starting at 3i.
void FillSyllables(dictionary::Tables& t, int count) {
    QStringList syllables, characters;
    for (int i = 0; i < count; ++i) {
        syllables.append(u"s"_s + QString::number(i));
        characters.append(Chars(3, 3 * i));
    }
    t.PinyinSyllables->setText(syllables.join('\n'));
    t.SyllableCharacters->setText(characters.join('\n'));
}

TEST(Pinyin, InitialsView) {
    LookupFixture f;
    FillSyllables(f.tables, 411);
    f.Start(kPinyinMode);
    const GridModel& keys = f.Keys();
    EXPECT_EQ(keys.geometry().columns, 5);
    EXPECT_EQ(keys.geometry().rows, 5);
    EXPECT_EQ(keys.geometry().columnWidth, 35);
    EXPECT_EQ(keys.cell(0, 0), u"a啊"_s);
    EXPECT_EQ(keys.cell(2, 3), u"o哦"_s);
    EXPECT_EQ(keys.cell(4, 2), u"z字"_s);
    EXPECT_TRUE(keys.cell(4, 3).isEmpty());
    EXPECT_TRUE(keys.cell(4, 4).isEmpty());
    // The two empty cells take no clicks.
    f.panel->ClickKeyCell(4, 3);
    f.panel->ClickKeyCell(4, 4);
    EXPECT_EQ(f.State().PinyinInitial, 0);
    EXPECT_TRUE(Cells(f.Candidates()).join(QString()).isEmpty());
}

struct SyllableViewCase {
    const char* name;
    int row, column; // of the initial in the initials view
    int initial;
    int first, count, rows;
};

class SyllableView : public ::testing::TestWithParam<SyllableViewCase> {};

TEST_P(SyllableView, ListsTheSyllablesOfTheInitial) {
    const SyllableViewCase& c = GetParam();
    LookupFixture f;
    FillSyllables(f.tables, 411);
    LookupPanel& panel = f.Start(kPinyinMode);
    panel.ClickKeyCell(c.row, c.column);
    EXPECT_EQ(f.State().PinyinInitial, c.initial);
    EXPECT_EQ(panel.controls().editText,
              QStringView(texts::kInitials).mid(c.initial - 1, 1).toString());
    const GridGeometry& g = f.Candidates().geometry();
    EXPECT_EQ(g.columns, 2);
    EXPECT_EQ(g.fontSize, 12) << "the candidates' size";
    EXPECT_EQ(g.scrollBars, ScrollBars::Vertical);
    EXPECT_EQ(g.rows, c.rows);
    const QStringList cells = Cells(f.Candidates());
    for (int k = 0; k < c.rows * 2; ++k) {
        const QString want =
            k < c.count ? Ch(3 * (c.first + k)) + u"s"_s + QString::number(c.first + k) : QString();
        EXPECT_EQ(cells[k], want) << k;
    }
    // The last syllable, then its characters page by page.
    const int last = c.count - 1;
    panel.ClickCandidateCell(last / 2, last % 2);
    EXPECT_EQ(f.State().PinyinSyllable, c.first + last);
    EXPECT_EQ(f.State().PinyinInitial, 0);
    EXPECT_EQ(panel.controls().editText, u"s"_s + QString::number(c.first + last));
    EXPECT_EQ(f.Candidates().geometry().columns, 6);
    EXPECT_EQ(f.Candidates().geometry().fontSize, 12);
    EXPECT_EQ(Shown(f.Candidates()), Chars(3, 3 * (c.first + last)));
}

INSTANTIATE_TEST_SUITE_P(Lookup, SyllableView,
                         ::testing::Values(SyllableViewCase{"o", 2, 3, 14, 235, 2, 1},
                                           SyllableViewCase{"z", 4, 2, 23, 374, 37, 19},
                                           SyllableViewCase{"a", 0, 0, 1, 0, 5, 3}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Pinyin, ShortSyllableTablesLeaveTheViewEmpty) {
    LookupFixture f;
    FillSyllables(f.tables, 380); // "z" needs lines up to 410
    LookupPanel& panel = f.Start(kPinyinMode);
    panel.ClickKeyCell(4, 2);
    EXPECT_TRUE(Cells(f.Candidates()).join(QString()).isEmpty());
    panel.ClickKeyCell(2, 3); // "o" still fits
    EXPECT_EQ(f.Candidates().cell(0, 1), Ch(3 * 236) + u"s236"_s);
}

TEST(Pinyin, ClearingTheInitialEmptiesItsSyllableList) {
    LookupFixture f;
    FillSyllables(f.tables, 411);
    LookupPanel& panel = f.Start(kPinyinMode);
    panel.ClickKeyCell(4, 2);
    ASSERT_EQ(f.Candidates().cell(0, 0), Ch(3 * 374) + u"s374"_s);
    panel.ClearInputClick();
    EXPECT_TRUE(Cells(f.Candidates()).join(QString()).isEmpty());
    const GridGeometry g = f.Candidates().geometry();
    EXPECT_EQ(g.columns * 100 + g.rows, 606) << "back to the candidate cells";
    EXPECT_EQ(g.scrollBars, ScrollBars::None);
    panel.ClickCandidateCell(0, 0);
    EXPECT_TRUE(f.output.sent.isEmpty());
    // A new initial brings the choice back.
    panel.ClickKeyCell(2, 3);
    panel.ClickCandidateCell(0, 1);
    EXPECT_EQ(f.State().PinyinSyllable, 236);
}

TEST(Pinyin, ClearInputRedrawsTheInitialsAndKeepsTheCandidates) {
    LookupFixture f;
    FillSyllables(f.tables, 411);
    LookupPanel& panel = f.Start(kPinyinMode);
    panel.ClickKeyCell(0, 0);
    panel.ClickCandidateCell(0, 1);
    const QStringList candidates = Cells(f.Candidates());
    panel.ClearInputClick();
    EXPECT_TRUE(panel.controls().editText.isEmpty());
    EXPECT_EQ(f.State().PinyinSyllable, kNoSyllable);
    EXPECT_EQ(f.Keys().cell(0, 0), u"a啊"_s);
    EXPECT_EQ(Cells(f.Candidates()), candidates);
}

TEST(Pinyin, CommitKeepsTheInitialsView) {
    LookupFixture f;
    FillSyllables(f.tables, 411);
    f.tables.FollowUpCharacters->setText(Ch(3) + u"="_s + Chars(2, 900));
    LookupPanel& panel = f.Start(kPinyinMode);
    panel.ClickKeyCell(0, 0);
    panel.ClickCandidateCell(0, 1);
    panel.ClickCandidateCell(0, 0);
    EXPECT_EQ(f.output.sent, QStringList{Ch(3)});
    EXPECT_EQ(f.Keys().cell(4, 2), u"z字"_s);
    EXPECT_EQ(Shown(f.Candidates()), Chars(2, 900));
}

struct KeypadCase {
    int row, column;
    const char* appended; // nullptr: the click is ignored
};

TEST(FourCorner, KeypadCells) {
    const KeypadCase cases[] = {
        {0, 0, "1"}, {1, 0, "1"},     {3, 3, "0"},     {1, 5, "6"},
        {2, 4, " "}, {3, 4, nullptr}, {3, 5, nullptr},
    };
    for (const KeypadCase& c : cases) {
        LookupFixture f;
        LookupPanel& panel = f.Start(kFourCornerMode);
        panel.ClickKeyCell(c.row, c.column);
        EXPECT_EQ(f.State().FourCornerCode, c.appended ? QString::fromUtf8(c.appended) : QString())
            << c.row << "," << c.column;
    }
}

TEST(FourCorner, EveryDigitLooksUpTheWholeCode) {
    LookupFixture f;
    f.tables.FourCornerCharacters->setText(u"1=一\n10=丁\n100=万"_s);
    LookupPanel& panel = f.Start(kFourCornerMode);
    panel.ClickKeyCell(1, 0);
    EXPECT_EQ(Shown(f.Candidates()), u"一"_s);
    panel.ClickKeyCell(3, 3);
    EXPECT_EQ(panel.controls().editText, u"10"_s);
    EXPECT_EQ(Shown(f.Candidates()), u"丁"_s);
    panel.ClickKeyCell(2, 3);
    EXPECT_EQ(Shown(f.Candidates()), u"万"_s);
    panel.ClearInputClick();
    EXPECT_EQ(Shown(f.Candidates()), u"丁"_s);
    panel.ClickCandidateCell(0, 0);
    EXPECT_TRUE(f.State().FourCornerCode.isEmpty());
    EXPECT_EQ(f.Keys().cell(1, 0), u"横"_s) << "the keypad stays";
}

} // namespace
} // namespace lanmo::lookup::testing
