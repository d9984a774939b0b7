#include "lookup/area_geometry.h"
#include "lookup/characters.h"
#include "lookup_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace lanmo::lookup::testing {
namespace {

TEST(ModeSwitch, LayoutPerMode) {
    struct Case {
        InputMode mode;
        bool leftColumn, strokeRow, radicalRow, keyGrid, editInput, listButtons;
        int keyColumns, candidateColumns;
    };
    const Case cases[] = {
        {kStrokeMode, true, true, false, true, true, false, 6, 6},
        {kRadicalMode, true, false, true, true, true, false, 6, 6},
        {kPinyinMode, true, false, false, true, true, false, 5, 6},
        {kFourCornerMode, true, false, false, true, true, false, 6, 6},
        {kCharacterMode, false, false, false, true, false, true, 6, 12},
        {kHandwritingMode, true, false, false, false, false, false, 6, 6},
    };
    for (const Case& c : cases) {
        LookupFixture f;
        LookupPanel& panel = f.Start(c.mode);
        const InputControls& k = panel.controls();
        SCOPED_TRACE(int(c.mode));
        EXPECT_EQ(f.State().CurrentMode, c.mode);
        EXPECT_EQ(k.leftColumnVisible, c.leftColumn);
        if (c.leftColumn) {
            // Inside a hidden column the rows keep what the last mode set.
            EXPECT_EQ(k.strokeRowVisible, c.strokeRow);
            EXPECT_EQ(k.radicalRowVisible, c.radicalRow);
            EXPECT_EQ(f.Keys().visible(), c.keyGrid);
        }
        EXPECT_EQ(k.editInputVisible, c.editInput);
        EXPECT_EQ(k.clearInputVisible, c.editInput);
        EXPECT_EQ(k.clearAllVisible, c.editInput);
        EXPECT_EQ(k.specialCharButtonVisible, c.listButtons);
        EXPECT_EQ(k.languageButtonVisible, c.listButtons);
        EXPECT_EQ(f.Keys().geometry().columns, c.keyColumns);
        EXPECT_EQ(f.Candidates().geometry().columns, c.candidateColumns);
    }
}

TEST(ModeSwitch, ActiveTabDoesNothingClearAllRestarts) {
    LookupFixture f;
    f.tables.StrokeCharacters->setText(u"1=一二"_s);
    f.tables.StrokeComponents->setText(u"1=一"_s);
    LookupPanel& panel = f.Start();
    panel.StrokeButtonClick(1);
    panel.SwitchIMETab(TagOf(kStrokeMode));
    panel.SwitchIMETab(kSearchTag);
    EXPECT_EQ(f.State().StrokeKeys, u"1"_s);
    EXPECT_EQ(Shown(f.Candidates()), u"一二"_s);
    panel.ClearAllClick();
    EXPECT_TRUE(f.State().StrokeKeys.isEmpty());
    EXPECT_TRUE(panel.controls().editText.isEmpty());
    EXPECT_TRUE(Cells(f.Keys()).join(QString()).isEmpty());
    EXPECT_TRUE(Cells(f.Candidates()).join(QString()).isEmpty());
}

TEST(Handwriting, HooksAndResults) {
    LookupFixture f;
    f.tables.FollowUpCharacters->setText(u"中=国心"_s);
    std::vector<bool> hook;
    int clears = 0;
    LookupPanel& panel = f.Start();
    panel.setHandwritingHook([&](bool active) { hook.push_back(active); });
    panel.setHandwritingClear([&] { ++clears; });
    panel.SwitchIMETab(TagOf(kHandwritingMode));
    EXPECT_EQ(hook, std::vector<bool>{true});
    panel.HandwritingResult(u"中申由"_s);
    EXPECT_EQ(Shown(f.Candidates()), u"中申由"_s);
    EXPECT_EQ(Markers(f.Candidates()), u"△▽"_s);
    panel.ClickCandidateCell(0, 0);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(f.output.sent, QStringList{u"中"_s});
    EXPECT_EQ(Shown(f.Candidates()), u"国心"_s);
    // A fresh result after a follow-up list starts on its first page.
    panel.HandwritingResult(u"木"_s);
    EXPECT_EQ(Markers(f.Candidates()), u"△▽"_s);
    EXPECT_EQ(Shown(f.Candidates()), u"木"_s);
    panel.SwitchIMETab(TagOf(kPinyinMode));
    EXPECT_EQ(hook, (std::vector<bool>{true, false}));
    // Overtaken by the mode switch: dropped.
    panel.HandwritingResult(u"口"_s);
    EXPECT_TRUE(Cells(f.Candidates()).join(QString()).isEmpty());
    panel.SwitchIMETab(TagOf(kHandwritingMode));
    EXPECT_EQ(hook, (std::vector<bool>{true, false, true}));
}

TEST(DropDownGeometry, FitListHeight) {
    struct Case {
        int itemHeight, count, available, margins, height;
    };
    const Case cases[] = {
        {18, 11, 500, 4, 202},                    // all fit
        {18, 11, 202, 4, 202},                    // exactly
        {18, 11, 201, 4, 184},                    // one pixel short: 10 items
        {18, 11, 8 * 18 + 4 + 17, 4, 8 * 18 + 4}, // room for 8 whole items
        {18, 0, 100, 4, 4},
        {18, 3, 2, 4, 4}, // no room at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitListHeight(c.itemHeight, c.count, c.available, c.margins), c.height)
            << c.count << " in " << c.available;
}

TEST(DropDownGeometry, ListsLieUnderTheirButtons) {
    LookupFixture f;
    f.tables.LanguageNames = u"英语\n俄语\n日语"_s;
    LookupPanel& panel = f.Start(kRadicalMode);
    const QRect groups = panel.radicalGroupList().listGeometry;
    const QRect button = area::kRadicalGroupButton.translated(area::kGridsArea.topLeft());
    EXPECT_EQ(groups.left(), button.left());
    EXPECT_EQ(groups.top(), button.bottom() + 1);
    EXPECT_EQ(groups.width(), button.width());
    EXPECT_LE(groups.bottom(), area::kBodySize.height() - 1);
    EXPECT_EQ((groups.height() - area::kListMargins) % area::kListItemHeight, 0);
    const QRect languages = panel.languageList().listGeometry;
    EXPECT_EQ(languages.top(), area::kInputRow.top() + area::kLanguageButton.bottom() + 1);
    EXPECT_EQ(languages.height(), 3 * area::kListItemHeight + area::kListMargins);
    EXPECT_EQ(panel.languageList().items.size(), 3);
}

TEST(CharacterHelpers, PagesCountWholeCharacters) {
    const QString wide = QString::fromUcs4(U"\U0002A700");
    const QString value = u"a"_s + wide + u"b"_s + wide + u"c"_s;
    EXPECT_EQ(CharacterCount(value), 5);
    EXPECT_EQ(PageOf(value, 0, 2, 3).toString(), u"a"_s + wide + u"b"_s);
    EXPECT_EQ(PageOf(value, 1, 2, 3).toString(), u"b"_s + wide + u"c"_s);
    EXPECT_EQ(PageOf(value, 2, 2, 3).toString(), u"c"_s);
    EXPECT_TRUE(PageOf(value, 3, 2, 3).isEmpty());
    EXPECT_TRUE(PageOf(value, 0, 0, 0).isEmpty());
    // A lone surrogate is a character of its own, never joined to a neighbour.
    const QString lone = QString(QChar(0xD800)) + u"x"_s;
    EXPECT_EQ(CharacterCount(lone), 2);
    EXPECT_EQ(FirstCharacter(lone).size(), 1);
    EXPECT_EQ(SplitLines(u"a\r\nb\nc\rd\n"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    EXPECT_EQ(SplitLines(u"a\n\nb"_s), (QStringList{u"a"_s, QString(), u"b"_s}));
    EXPECT_TRUE(SplitLines(QString()).isEmpty());
}

} // namespace
} // namespace lanmo::lookup::testing
