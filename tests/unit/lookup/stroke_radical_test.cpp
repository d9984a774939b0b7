#include "dictionary/text_store.h"
#include "lookup_fixture.h"

#include <gtest/gtest.h>

namespace lanmo::lookup::testing {
namespace {

class StrokePath : public ::testing::Test {
protected:
    void SetUp() override {
        f.tables.StrokeComponents->setText(u"12=口日"_s);
        f.tables.StrokeCharacters->setText(u"1=一二\n12=十土"_s);
        f.tables.RadicalCharacters->setText(u"口=叶吃\n日=明"_s);
        f.tables.ComponentStrokeCharacters->setText(u"口3=右"_s);
        f.tables.FollowUpCharacters->setText(u"右=边手"_s);
    }
    LookupFixture f;
};

TEST_F(StrokePath, StrokesComponentMoreStrokesClearAndCommit) {
    LookupPanel& panel = f.Start();
    panel.StrokeButtonClick(1);
    panel.StrokeButtonClick(2);
    EXPECT_EQ(panel.controls().editText, u"一丨"_s);
    EXPECT_EQ(Shown(f.Keys()), u"口日"_s);
    EXPECT_EQ(Shown(f.Candidates()), u"十土"_s);

    panel.ClickKeyCell(0, 0);
    EXPECT_EQ(panel.controls().editText, u"口"_s);
    EXPECT_TRUE(f.State().StrokeKeys.isEmpty());
    EXPECT_EQ(Shown(f.Keys()), u"口日"_s) << "the key grid keeps its components";
    EXPECT_EQ(Shown(f.Candidates()), u"叶吃"_s);

    panel.StrokeButtonClick(3);
    EXPECT_EQ(panel.controls().editText, u"口丿"_s);
    EXPECT_EQ(Shown(f.Candidates()), u"右"_s);

    panel.ClearInputClick();
    EXPECT_EQ(panel.controls().editText, u"口"_s);
    EXPECT_EQ(Shown(f.Candidates()), u"叶吃"_s);

    panel.StrokeButtonClick(3);
    panel.ClickCandidateCell(0, 0);
    EXPECT_EQ(f.output.sent, QStringList{u"右"_s});
    EXPECT_EQ(f.output.lastChoice, u"右"_s);
    EXPECT_TRUE(panel.controls().editText.isEmpty());
    EXPECT_TRUE(f.State().ChosenComponent.isEmpty());
    EXPECT_TRUE(Cells(f.Keys()).join(QString()).isEmpty());
    EXPECT_EQ(Shown(f.Candidates()), u"边手"_s) << "follow-up characters";

    // A follow-up character commits the same way.
    panel.ClickCandidateCell(0, 1);
    EXPECT_EQ(f.output.sent, (QStringList{u"右"_s, u"手"_s}));
    EXPECT_TRUE(Cells(f.Candidates()).join(QString()).isEmpty());
}

TEST_F(StrokePath, ClearingTheLastStrokeKeepsTheGridsThenRestarts) {
    LookupPanel& panel = f.Start();
    panel.StrokeButtonClick(1);
    panel.ClearInputClick();
    EXPECT_TRUE(panel.controls().editText.isEmpty());
    EXPECT_EQ(Shown(f.Candidates()), u"一二"_s);
    panel.ClearInputClick();
    EXPECT_TRUE(Cells(f.Candidates()).join(QString()).isEmpty());
}

TEST_F(StrokePath, KeyMarkerWithAComponentEmptiesTheKeyGrid) {
    LookupPanel& panel = f.Start();
    panel.StrokeButtonClick(1);
    panel.StrokeButtonClick(2);
    panel.ClickKeyCell(0, 1);
    panel.ClickKeyCell(3, 5);
    EXPECT_TRUE(Cells(f.Keys()).join(QString()).isEmpty());
    EXPECT_EQ(Shown(f.Candidates()), u"明"_s);
}

class RadicalPath : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList groups;
        for (int g = 0; g < 11; ++g)
            groups.append(Chars(3, 1000 + 10 * g));
        groups[3] = u"氵扌"_s + Chars(22, 2000); // 24 radicals: two pages
        f.tables.RadicalGroups->setText(groups.join('\n'));
        // Remaining-strokes items with mixed line breaks; 扌 has none.
        const QByteArray store = u"1画\r\n2画\n3画"_s.toUtf8();
        f.tables.RadicalRemainders->setText(u"氵="_s + QString::number(store.size()));
        lanmo::dictionary::JoinTextStore(*f.tables.RadicalRemainders, store);
        f.tables.RadicalCharacters->setText(u"氵=江河\n氵2画=汁\n扌=打"_s);
    }
    LookupFixture f;
};

TEST_F(RadicalPath, GroupRadicalRemainderAndCommit) {
    LookupPanel& panel = f.Start(kRadicalMode);
    EXPECT_TRUE(Cells(f.Keys()).join(QString()).isEmpty());
    EXPECT_EQ(panel.radicalGroupList().caption, u"部首"_s);
    EXPECT_EQ(panel.remainderList().caption, u"剩余笔画"_s);

    // Nothing to open before a radical is chosen.
    panel.RemainderButtonClick();
    EXPECT_FALSE(panel.remainderList().listVisible);
    EXPECT_FALSE(panel.remainderList().down);

    panel.RadicalGroupButtonClick();
    EXPECT_TRUE(panel.radicalGroupList().listVisible);
    panel.RadicalGroupListClick(3);
    EXPECT_FALSE(panel.radicalGroupList().listVisible);
    EXPECT_FALSE(panel.radicalGroupList().down);
    EXPECT_EQ(panel.radicalGroupList().caption, u"3画部首"_s);
    EXPECT_EQ(Shown(f.Keys()), u"氵扌"_s + Chars(20, 2000));
    EXPECT_EQ(Markers(f.Keys()), u"△▼"_s);

    panel.ClickKeyCell(0, 0);
    EXPECT_EQ(panel.controls().editText, u"氵"_s);
    EXPECT_EQ(panel.remainderList().items, (QStringList{u"1画"_s, u"2画"_s, u"3画"_s}));
    EXPECT_FALSE(panel.remainderList().listVisible);
    EXPECT_EQ(Shown(f.Candidates()), u"江河"_s);

    panel.RemainderButtonClick();
    EXPECT_TRUE(panel.remainderList().listVisible);
    EXPECT_TRUE(panel.remainderList().down);
    panel.RemainderListClick(1);
    EXPECT_FALSE(panel.remainderList().listVisible);
    EXPECT_FALSE(panel.remainderList().down);
    EXPECT_EQ(panel.remainderList().caption, u"2画"_s);
    EXPECT_EQ(Shown(f.Candidates()), u"汁"_s);

    // Another group keeps the radical and the candidates.
    panel.RadicalGroupButtonClick();
    panel.RadicalGroupListClick(1);
    EXPECT_EQ(Shown(f.Keys()), Chars(3, 1010));
    EXPECT_EQ(f.State().ChosenComponent, u"氵"_s);
    EXPECT_EQ(Shown(f.Candidates()), u"汁"_s);
    EXPECT_EQ(panel.remainderList().caption, u"剩余笔画"_s);
    EXPECT_TRUE(panel.remainderList().items.isEmpty());

    panel.ClickCandidateCell(0, 0);
    EXPECT_EQ(f.output.sent, QStringList{u"汁"_s});
    EXPECT_TRUE(Cells(f.Keys()).join(QString()).isEmpty());
    EXPECT_EQ(panel.radicalGroupList().caption, u"部首"_s);
    EXPECT_EQ(panel.radicalGroupList().selected, 1) << "the group list keeps its item";
}

TEST_F(RadicalPath, RadicalWithoutRemaindersHasAListThatCannotOpen) {
    LookupPanel& panel = f.Start(kRadicalMode);
    panel.RadicalGroupListClick(3);
    panel.ClickKeyCell(0, 1);
    EXPECT_EQ(Shown(f.Candidates()), u"打"_s);
    EXPECT_TRUE(panel.remainderList().items.isEmpty());
    panel.RemainderButtonClick();
    EXPECT_FALSE(panel.remainderList().listVisible);
    EXPECT_FALSE(panel.remainderList().down);
    // A click on the list with nothing selected still refills from page 0.
    panel.RemainderListClick(-1);
    EXPECT_EQ(Shown(f.Candidates()), u"打"_s);
}

TEST_F(RadicalPath, ListButtonsOfOneGroup) {
    LookupPanel& panel = f.Start(kRadicalMode);
    panel.RadicalGroupListClick(3);
    panel.ClickKeyCell(0, 0);
    panel.RemainderButtonClick();
    ASSERT_TRUE(panel.remainderList().listVisible);
    // Pressing the other button closes this list and opens its own.
    panel.RadicalGroupButtonClick();
    EXPECT_FALSE(panel.remainderList().listVisible);
    EXPECT_FALSE(panel.remainderList().down);
    EXPECT_TRUE(panel.radicalGroupList().listVisible);
    // Pressing an open list's button again closes it.
    panel.RadicalGroupButtonClick();
    EXPECT_FALSE(panel.radicalGroupList().listVisible);
    EXPECT_FALSE(panel.radicalGroupList().down);
}

TEST_F(RadicalPath, ACommitClosesTheEmptiedRemainderList) {
    LookupPanel& panel = f.Start(kRadicalMode);
    panel.RadicalGroupListClick(3);
    panel.ClickKeyCell(0, 0);
    panel.RemainderButtonClick();
    ASSERT_TRUE(panel.remainderList().listVisible);
    panel.ClickCandidateCell(0, 0);
    EXPECT_EQ(f.output.sent, QStringList{u"江"_s});
    EXPECT_TRUE(panel.remainderList().items.isEmpty());
    EXPECT_FALSE(panel.remainderList().listVisible);
    EXPECT_FALSE(panel.remainderList().down);
}

TEST_F(RadicalPath, TooFewGroupLinesLeaveTheKeyGridEmpty) {
    f.tables.RadicalGroups->setText(u"氵\n扌"_s);
    LookupPanel& panel = f.Start(kRadicalMode);
    panel.RadicalGroupListClick(9);
    EXPECT_EQ(panel.radicalGroupList().caption, u"9画部首"_s);
    EXPECT_TRUE(Cells(f.Keys()).join(QString()).isEmpty());
    panel.RadicalGroupListClick(1);
    EXPECT_EQ(Shown(f.Keys()), u"扌"_s);
}

TEST_F(RadicalPath, LeavingTheModeClosesItsLists) {
    LookupPanel& panel = f.Start(kRadicalMode);
    panel.RadicalGroupButtonClick();
    panel.SwitchIME(kStrokeMode);
    EXPECT_FALSE(panel.radicalGroupList().listVisible);
    EXPECT_FALSE(panel.radicalGroupList().down);
}

} // namespace
} // namespace lanmo::lookup::testing
