// The panel with its lookup area over the real dictionary package.

#include "build_config.h"
#include "dictionary/tables.h"
#include "handwriting/frame_hand_writing.h"
#include "lookup/lookup_panel.h"
#include "panel/ime_form.h"
#include "panel/lookup/grid_view.h"
#include "panel/lookup/lookup_area.h"
#include "platform/simulated/simulated_window_system.h"
#include "platform/text_output.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace lanmo;
using lanmo::panel::lookup::GridView;

namespace {

// The panel over the real dictionary package, typing into simulated windows.
class PanelLookup : public testing::Test {
protected:
    void SetUp() override {
        tables.create();
        form.FormCreate();
        ASSERT_EQ(state, dictionary::LoadState::Loaded);
    }

    platform::simulated::SimulatedWindowSystem windows{7};
    platform::TextOutput output{windows};
    dictionary::Tables tables;
    dictionary::LoadState state = dictionary::LoadState::NotLoaded;
    panel::TIMEForm form{
        tables,
        state,
        {QStringLiteral(LANMO_PACKAGE_FILE), QString::fromUtf8(config::kPackagePassword), {}},
        output};
};

TEST_F(PanelLookup, StrokeThenCandidateTypesAndOffersFollowUps) {
    const auto editor = windows.AddWindow(9);
    windows.SetForeground(editor);
    windows.SetFocus(9, editor);
    auto& lookup = form.Lookup();
    EXPECT_EQ(lookup.state().CurrentMode, lanmo::lookup::kStrokeMode);

    QTest::mouseClick(form.LookupArea()->strokeButton(2), Qt::LeftButton);
    QTest::mouseClick(form.LookupArea()->strokeButton(5), Qt::LeftButton);
    QTest::mouseClick(form.LookupArea()->strokeButton(1), Qt::LeftButton);
    QTest::mouseClick(form.LookupArea()->strokeButton(2), Qt::LeftButton);
    EXPECT_EQ(lookup.state().StrokeKeys, "2512");
    const QString first = lookup.candidateGrid().cell(0, 0);
    EXPECT_EQ(first, "中");

    lookup.ClickCandidateCell(0, 0);
    ASSERT_EQ(windows.Posted().size(), 1u);
    EXPECT_EQ(windows.Posted()[0].wParam, u'中');
    EXPECT_EQ(form.LastChoice(), "中");
    EXPECT_TRUE(lookup.state().StrokeKeys.isEmpty());
    // The follow-up characters of 中 are offered, 国 among them.
    bool guo = false;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            guo = guo || lookup.candidateGrid().cell(r, c) == "国";
    EXPECT_TRUE(guo);

    // Once the click is done (and the target has had a moment to show its
    // character), the follow-ups on show are announced for typing, one whole
    // character a cell, in reading order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !windows.Prepared().empty(); }, 5000));
    const QString prepared = QString::fromStdU16String(windows.Prepared().back());
    EXPECT_TRUE(
        prepared.startsWith(lookup.candidateGrid().cell(0, 0) + lookup.candidateGrid().cell(0, 1)))
        << prepared.toStdString();
    EXPECT_TRUE(prepared.contains(u'国'));
}

// Grids filled in quick succession, faster than the wait before the
// candidates are prepared: what is prepared in the end is the last grid, the
// one the next click acts on.
TEST_F(PanelLookup, TheLastOfQuickFillsIsPrepared) {
    for (const int stroke : {1, 2, 3, 4})
        QTest::mouseClick(form.LookupArea()->strokeButton(stroke), Qt::LeftButton, {}, {}, 10);
    const auto& grid = form.Lookup().candidateGrid();
    const QString shown = grid.cell(0, 0) + grid.cell(0, 1) + grid.cell(0, 2);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !windows.Prepared().empty() &&
                   QString::fromStdU16String(windows.Prepared().back()).startsWith(shown);
        },
        5000))
        << "prepared last: "
        << (windows.Prepared().empty()
                ? std::string("nothing")
                : QString::fromStdU16String(windows.Prepared().back()).toStdString());
}

// The pointer resting on a candidate prepares that one character, as the
// likely next click; passing over cells prepares none of them.
TEST_F(PanelLookup, CandidateThePointerRestsOnIsPrepared) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.LookupArea()->strokeButton(1), Qt::LeftButton);
    const auto& grid = form.Lookup().candidateGrid();
    ASSERT_FALSE(grid.cell(1, 2).isEmpty());
    // The candidates on show are prepared after the click; wait for that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !windows.Prepared().empty(); }, 5000));
    const std::size_t before = windows.Prepared().size();

    auto* view = form.LookupArea()->candidateGridView();
    const auto centre = [&](int row, int column) {
        return view->visualRect(view->model()->index(row, column)).center();
    };
    for (const int column : {0, 1, 3})
        QTest::mouseMove(view->viewport(), centre(0, column), 2);
    QTest::mouseMove(view->viewport(), centre(1, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.Prepared().size() > before; }, 5000));
    QTest::qWait(100);
    ASSERT_EQ(windows.Prepared().size(), before + 1);
    EXPECT_EQ(QString::fromStdU16String(windows.Prepared().back()), grid.cell(1, 2));
    EXPECT_EQ(windows.PreparedAs().back(), platform::Foreseen::PointedAt);
}

// The pointer resting on a cell or on the last choice shows the character's
// readings, from the package's table; the paging markers show nothing.
TEST_F(PanelLookup, RestingPointerShowsTheReadings) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto tipAt = [](GridView* view, int row, int column) {
        QToolTip::hideText();
        // A tip still shown from the last cell would be read as this one's.
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
            return QString("(the last tip did not hide)");
        const QPoint at = view->visualRect(view->model()->index(row, column)).center();
        QHelpEvent event(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // 丿丿丨: 行 among the candidates, the component 彳 among the keys.
    for (const int stroke : {3, 3, 2})
        QTest::mouseClick(form.LookupArea()->strokeButton(stroke), Qt::LeftButton);
    auto& lookup = form.Lookup();
    auto* candidates = form.LookupArea()->candidateGridView();
    const auto& grid = lookup.candidateGrid();
    int row = -1, column = -1;
    for (int r = 0; r < grid.rowCount() && row < 0; ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            if (grid.cell(r, c) == "行") {
                row = r;
                column = c;
                break;
            }
    ASSERT_GE(row, 0);
    EXPECT_EQ(tipAt(candidates, row, column), "行\n读音：xíng、háng、héng\n笔画：6");
    EXPECT_EQ(tipAt(form.LookupArea()->keyGridView(), 0, 0),
              lookup.keyGrid().cell(0, 0) + "\n读音：chì\n笔画：3");
    EXPECT_EQ(tipAt(candidates, grid.rowCount() - 1, grid.columnCount() - 1), QString());

    lookup.ClickCandidateCell(row, column);
    EXPECT_EQ(form.findChild<QLabel*>("UniLabelZi")->toolTip(),
              "行\n读音：xíng、háng、héng\n笔画：6\n再输入一次这个字");
}

TEST(PanelHandwriting, PadComesWithItsMode) {
    platform::simulated::SimulatedWindowSystem windows(7);
    platform::TextOutput output(windows);
    dictionary::Tables tables;
    tables.create();
    dictionary::LoadState state = dictionary::LoadState::Loaded;
    panel::TIMEForm form(tables, state, {}, output);
    form.show();
    EXPECT_EQ(form.HandWriting(), nullptr); // made only when first needed
    form.Lookup().SwitchIME(lanmo::lookup::kHandwritingMode);
    auto* pad = form.HandWriting();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->isVisible());
    EXPECT_EQ(pad->geometry(), panel::lookup::LookupArea::handwritingPadRect());
    EXPECT_TRUE(pad->RecognizerUrl().startsWith("http://127.0.0.1:"))
        << pad->RecognizerUrl().toStdString();

    // The pad's result fills the candidate grid.
    pad->Draw_Result = QStringLiteral("中申由");
    pad->CallBackAction();
    EXPECT_EQ(form.Lookup().candidateGrid().cell(0, 0), "中");

    form.Lookup().SwitchIME(lanmo::lookup::kStrokeMode);
    EXPECT_FALSE(pad->isVisible());
    form.Lookup().SwitchIME(lanmo::lookup::kHandwritingMode);
    EXPECT_EQ(form.HandWriting(), pad);
    EXPECT_TRUE(pad->isVisible());
}

} // namespace
