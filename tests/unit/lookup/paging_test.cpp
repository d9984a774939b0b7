#include "lookup_fixture.h"

#include <gtest/gtest.h>

namespace lanmo::lookup::testing {
namespace {

// A value of n characters looked up by stroke "1": candidates from
// StrokeCharacters, keys from StrokeComponents.
struct PagingCase {
    const char* name;
    bool keyGrid;
    int length;
    QString page0Markers;
    int page0Shown;       // characters shown on page 0
    QString page1Markers; // empty: no page 1 is reached
    int page1Shown;
};

class Paging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(Paging, MarkersAndPageContents) {
    const PagingCase& c = GetParam();
    LookupFixture f;
    const QString value = Chars(c.length, 100);
    f.tables.StrokeCharacters->setText("1=" + value);
    f.tables.StrokeComponents->setText("1=" + value);
    LookupPanel& panel = f.Start();
    panel.StrokeButtonClick(1);
    GridModel& grid = c.keyGrid ? f.Keys() : f.Candidates();
    const int rows = c.keyGrid ? 4 : 6;
    const int columns = 6;
    ASSERT_EQ(grid.geometry().rows, rows);
    ASSERT_EQ(grid.geometry().columns, columns);
    EXPECT_EQ(Markers(grid), c.page0Markers);
    EXPECT_EQ(Shown(grid), value.left(c.page0Shown));
    auto clickNext = [&] {
        if (c.keyGrid)
            panel.ClickKeyCell(rows - 1, columns - 1);
        else
            panel.ClickCandidateCell(rows - 1, columns - 1);
    };
    auto clickPrev = [&] {
        if (c.keyGrid)
            panel.ClickKeyCell(rows - 1, columns - 2);
        else
            panel.ClickCandidateCell(rows - 1, columns - 2);
    };
    clickNext();
    const int page = c.keyGrid ? f.State().KeyPage : f.State().CandidatePage;
    if (c.page1Markers.isEmpty()) {
        // "▽" without a page behind it redraws page 0.
        EXPECT_EQ(page, 0);
        EXPECT_EQ(Markers(grid), c.page0Markers);
        EXPECT_EQ(Shown(grid), value.left(c.page0Shown));
        return;
    }
    EXPECT_EQ(page, 1);
    EXPECT_EQ(Markers(grid), c.page1Markers);
    EXPECT_EQ(Shown(grid), value.mid(c.page0Shown, c.page1Shown));
    clickPrev();
    EXPECT_EQ(Markers(grid), c.page0Markers);
    EXPECT_EQ(Shown(grid), value.left(c.page0Shown));
    // Nothing of a page lingers in the hand-over text.
    EXPECT_TRUE(f.State().PageText.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Lookup, Paging,
    ::testing::Values(PagingCase{"candidates34", false, 34, u"△▽"_s, 34, {}, 0},
                      PagingCase{"candidates35", false, 35, u"△▼"_s, 34, u"▲▽"_s, 1},
                      PagingCase{"candidates36", false, 36, u"△▼"_s, 34, u"▲▽"_s, 2},
                      PagingCase{"candidates69", false, 69, u"△▼"_s, 34, u"▲▼"_s, 34},
                      PagingCase{"keys22", true, 22, u"△▽"_s, 22, {}, 0},
                      PagingCase{"keys23", true, 23, u"△▼"_s, 22, u"▲▽"_s, 1},
                      PagingCase{"keys1", true, 1, u"△▽"_s, 1, {}, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Paging, MarkerWithoutPageRedraws) {
    LookupFixture f;
    f.tables.StrokeCharacters->setText("1=" + Chars(5));
    LookupPanel& panel = f.Start();
    panel.StrokeButtonClick(1);
    const QStringList before = Cells(f.Candidates());
    int redraws = 0;
    QObject::connect(&f.Candidates(), &GridModel::dataChanged, &panel, [&] { ++redraws; });
    panel.ClickCandidateCell(5, 4); // "△"
    EXPECT_GE(redraws, 1);
    EXPECT_EQ(Cells(f.Candidates()), before);
    EXPECT_EQ(f.State().CandidatePage, 0);
    EXPECT_TRUE(f.output.sent.isEmpty());
}

TEST(Paging, PageNumberStopsAtItsLastValue) {
    LookupFixture f;
    // Far more than 256 pages of 34.
    f.tables.StrokeCharacters->setText("1=" + Chars(34 * 260, 0));
    LookupPanel& panel = f.Start();
    panel.StrokeButtonClick(1);
    for (int i = 0; i < 300; ++i)
        panel.ClickCandidateCell(5, 5);
    EXPECT_EQ(f.State().CandidatePage, 255);
    EXPECT_EQ(Markers(f.Candidates()), u"▲▽"_s);
    EXPECT_EQ(Shown(f.Candidates()), Chars(34, 34 * 255));
}

TEST(Paging, ClicksDuringAFillAreIgnored) {
    LookupFixture f;
    f.tables.StrokeCharacters->setText("1=" + Chars(5) + "\n12=" + Chars(5, 50));
    f.tables.StrokeComponents->setText("1=" + Chars(3, 200) + "\n12=" + Chars(3, 300));
    LookupPanel& panel = f.Start();
    panel.StrokeButtonClick(1);
    // A grid raises its click notice when a fill selects cell (0,0), while
    // the cell still shows the old page.
    QObject::connect(&f.Candidates(), &GridModel::selectionChanged, &panel,
                     [&] { panel.CandidateGridClick(); });
    QObject::connect(&f.Keys(), &GridModel::selectionChanged, &panel,
                     [&] { panel.KeyGridClick(); });
    panel.StrokeButtonClick(2);
    EXPECT_TRUE(f.output.sent.isEmpty());
    EXPECT_TRUE(f.State().ChosenComponent.isEmpty());
    EXPECT_EQ(f.State().StrokeKeys, u"12"_s);
    EXPECT_EQ(Shown(f.Candidates()), Chars(5, 50));
    EXPECT_EQ(Shown(f.Keys()), Chars(3, 300));
}

TEST(Paging, ClicksOnEmptyCellsDoNothing) {
    LookupFixture f;
    f.tables.StrokeCharacters->setText("1=" + Chars(3));
    f.tables.StrokeComponents->setText("1=" + Chars(2, 40));
    LookupPanel& panel = f.Start();
    panel.StrokeButtonClick(1);
    const LookupState before = f.State();
    panel.ClickCandidateCell(2, 0);
    panel.ClickCandidateCell(0, 5);
    panel.ClickKeyCell(1, 1);
    panel.ClickCandidateCell(40, 40); // outside the grid
    EXPECT_TRUE(f.output.sent.isEmpty());
    EXPECT_EQ(f.State().StrokeKeys, before.StrokeKeys);
    EXPECT_TRUE(f.State().ChosenComponent.isEmpty());
    EXPECT_EQ(Shown(f.Candidates()), Chars(3));
}

TEST(Paging, FullFillSizesRowsAndHasNoMarkers) {
    LookupFixture f;
    LookupPanel& panel = f.Start(kFourCornerMode);
    // The keypad: 22 characters in 6 columns make 4 rows, two cells empty.
    EXPECT_EQ(f.Keys().geometry().rows, 4);
    EXPECT_EQ(Cells(f.Keys()).join('|'),
              u"1|2|3|4|5|6|横|垂|点|叉|插|方|7|8|9|0| | |角|八|小|头||"_s);
    (void)panel;
}

TEST(Characters, AWholeCharacterPerCell) {
    LookupFixture f;
    // 35 characters, every third outside the BMP: still one page of 34 + one.
    QString value;
    QStringList chars;
    for (int i = 0; i < 35; ++i) {
        const QString c = i % 3 == 0 ? QString::fromUcs4(U"\U00020000") : Ch(i);
        chars.append(c);
        value += c;
    }
    f.tables.StrokeCharacters->setText("1=" + value);
    LookupPanel& panel = f.Start();
    panel.StrokeButtonClick(1);
    EXPECT_EQ(Cells(f.Candidates()).mid(0, 34), chars.mid(0, 34));
    EXPECT_EQ(Markers(f.Candidates()), u"△▼"_s);
    panel.ClickCandidateCell(0, 0);
    ASSERT_EQ(f.output.sent.size(), 1);
    EXPECT_EQ(f.output.sent[0], QString::fromUcs4(U"\U00020000"));
    // The 35th character is the whole of page 1.
    panel.StrokeButtonClick(1);
    panel.ClickCandidateCell(5, 5);
    EXPECT_EQ(Shown(f.Candidates()), chars[34]);
}

} // namespace
} // namespace lanmo::lookup::testing
