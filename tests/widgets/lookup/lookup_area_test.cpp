#include "area_fixture.h"

#include "build_config.h"
#include "dictionary/package_loader.h"

#include "lookup/area_geometry.h"
#include "panel/lookup/drop_down_button.h"
#include "panel/lookup/drop_down_list.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace lanmo::panel::lookup::testing {
namespace {

namespace area = lanmo::lookup::area;

QRect InBody(const QWidget* w, const QWidget* body) {
    return QRect(w->mapTo(body, QPoint(0, 0)), w->size());
}

TEST(LookupArea, ControlsAtTheirPlaces) {
    AreaFixture f;
    LookupArea& a = *f.area;
    EXPECT_EQ(a.size(), QSize(356, 215));
    for (int mode = 0; mode < 6; ++mode)
        EXPECT_EQ(InBody(a.modeTab(mode), &a), QRect(3 + 50 * mode, 1, 50, 25)) << mode;
    EXPECT_EQ(InBody(a.searchButton(), &a), QRect(303, 1, 50, 25));
    EXPECT_EQ(a.searchButton()->text(), u"搜索"_s);
    EXPECT_EQ(a.modeTab(0)->text(), u"笔画"_s);
    EXPECT_EQ(a.modeTab(5)->text(), u"手写"_s);
    EXPECT_EQ(InBody(a.inputRow(), &a), QRect(3, 26, 350, 28));
    EXPECT_EQ(a.editInput()->geometry(), QRect(0, 2, 100, 21));
    EXPECT_EQ(a.clearInputButton()->geometry(), QRect(100, 0, 28, 28));
    EXPECT_EQ(a.clearAllButton()->geometry(), QRect(128, 0, 28, 28));
    EXPECT_EQ(a.specialCharButton()->geometry(), QRect(0, 4, 90, 21));
    EXPECT_EQ(a.languageButton()->geometry(), QRect(90, 4, 90, 21));
    // Stroke mode: the stroke row on top of the left column.
    for (int d = 1; d <= 5; ++d)
        EXPECT_EQ(InBody(a.strokeButton(d), &a), QRect(3 + 28 * (d - 1), 60, 28, 28)) << d;
    EXPECT_EQ(a.strokeButton(2)->text(), u"丨"_s);
    EXPECT_EQ(InBody(a.keyGridView(), &a).topLeft(), QPoint(3, 88));
    EXPECT_GE(InBody(a.candidateGridView(), &a).left(), 3 + 184);
    // Nothing in the area takes the keyboard focus, and nothing reaches into
    // the punctuation row of the input row.
    for (QWidget* w : a.findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w) ||
            qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->objectName().toStdString();
        }
        if (w->parentWidget() == a.inputRow()) {
            EXPECT_LE(w->geometry().right(), area::kPunctuationLeft - 1)
                << w->objectName().toStdString();
        }
    }
}

TEST(LookupArea, ModeTabsApplyTheLayout) {
    AreaFixture f;
    LookupArea& a = *f.area;
    f.Click(a.modeTab(4));
    EXPECT_TRUE(a.modeTab(4)->isChecked());
    EXPECT_FALSE(a.modeTab(0)->isChecked());
    EXPECT_FALSE(a.leftColumn()->isVisible());
    EXPECT_FALSE(a.editInput()->isVisible());
    EXPECT_TRUE(a.languageButton()->isVisible());
    EXPECT_EQ(a.languageButton()->caption(), u"英语"_s);
    // The wide grid takes the width of the grids area; 52 letters in 5 rows.
    const QRect grid = InBody(a.candidateGridView(), &a);
    EXPECT_LT(grid.left(), 3 + 184);
    EXPECT_LE(grid.right(), 3 + 350 - 1);
    EXPECT_EQ(a.candidateGridView()->model()->rowCount(), 5);
    EXPECT_EQ(a.candidateGridView()->columnWidth(0), 26);
    EXPECT_EQ(a.candidateGridView()->rowHeight(0), 23);

    f.Click(a.modeTab(1));
    EXPECT_TRUE(a.leftColumn()->isVisible());
    EXPECT_EQ(InBody(a.radicalGroupButton(), &a), QRect(3, 64, 90, 21));
    EXPECT_EQ(InBody(a.remainderButton(), &a), QRect(93, 64, 90, 21));
    EXPECT_FALSE(a.strokeButton(1)->isVisible());
    EXPECT_EQ(a.remainderButton()->caption(), u"剩余笔画"_s);

    f.Click(a.modeTab(2));
    EXPECT_EQ(a.keyGridView()->columnWidth(0), 35);
    EXPECT_EQ(a.keyGridView()->model()->rowCount(), 5);
    EXPECT_EQ(a.keyGridView()->model()->index(4, 2).data().toString(), u"z字"_s);

    // The active tab stays down when clicked again.
    f.Click(a.modeTab(2));
    EXPECT_TRUE(a.modeTab(2)->isChecked());
    EXPECT_EQ(f.panel->state().CurrentMode, lanmo::lookup::kPinyinMode);
}

// In every mode, and in the syllable view, the grids show all their columns
// inside the grids area; only grids with scroll bars may be shorter than
// their rows.
TEST(LookupArea, GridsFitTheirPlaceInEveryMode) {
    AreaFixture f;
    LookupArea& a = *f.area;
    const QRect gridsArea(QPoint(0, 0), area::kGridsArea.size());
    const auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        for (GridView* view : {a.keyGridView(), a.candidateGridView()}) {
            if (!view->isVisibleTo(&a))
                continue;
            const QRect place(view->mapTo(view->window(), QPoint(0, 0)) -
                                  a.mapTo(a.window(), area::kGridsArea.topLeft()),
                              view->size());
            EXPECT_TRUE(gridsArea.contains(place))
                << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
            const auto& g = view->gridModel().geometry();
            EXPECT_GE(view->viewport()->width(), g.columns * g.columnWidth);
            if (g.scrollBars == lanmo::lookup::ScrollBars::None) {
                EXPECT_GE(view->viewport()->height(), g.rows * g.rowHeight);
            }
        }
        if (a.leftColumn()->isVisibleTo(&a)) {
            EXPECT_GE(InBody(a.candidateGridView(), &a).left(), 3 + area::kLeftColumnWidth);
        }
    };
    f.Click(a.strokeButton(1));
    check("strokes");
    f.Click(a.modeTab(1));
    f.panel->RadicalGroupListClick(3);
    check("radicals");
    f.Click(a.modeTab(2));
    check("initials");
    f.ClickCell(a.keyGridView(), 4, 2);
    check("syllables of z");
    f.Click(a.modeTab(3));
    check("keypad");
    f.Click(a.modeTab(4));
    f.panel->SpecialCharListClick(2);
    check("symbols");
    f.Click(a.modeTab(5));
    f.panel->HandwritingResult(u"中申由"_s);
    check("handwriting");
    EXPECT_EQ(LookupArea::handwritingPadRect(), QRect(3, 26, 183, 183));
}

TEST(LookupArea, SearchButtonOnlyReportsItsClick) {
    AreaFixture f;
    int clicks = 0;
    QObject::connect(f.area.get(), &LookupArea::searchClicked, [&] { ++clicks; });
    f.Click(f.area->searchButton());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.panel->state().CurrentMode, lanmo::lookup::kStrokeMode);
    EXPECT_TRUE(f.area->modeTab(0)->isChecked());
    EXPECT_FALSE(f.area->searchButton()->isCheckable());
}

TEST(LookupArea, StrokeLookupAndCommitByClicks) {
    AreaFixture f;
    LookupArea& a = *f.area;
    f.Click(a.strokeButton(1));
    f.Click(a.strokeButton(2));
    EXPECT_EQ(a.editInput()->text(), u"一丨"_s);
    f.ClickCell(a.keyGridView(), 0, 0);
    EXPECT_EQ(a.editInput()->text(), u"口"_s);
    f.Click(a.strokeButton(3));
    f.ClickCell(a.candidateGridView(), 0, 0);
    EXPECT_EQ(f.output.sent, QStringList{u"右"_s});
    EXPECT_EQ(a.editInput()->text(), QString());
    EXPECT_EQ(a.candidateGridView()->model()->index(0, 1).data().toString(), u"手"_s);
}

TEST(LookupArea, PagingByMarkerClicks) {
    AreaFixture f;
    LookupArea& a = *f.area;
    f.Click(a.strokeButton(1));
    const auto cell = [&](int r, int c) {
        return a.candidateGridView()->model()->index(r, c).data().toString();
    };
    EXPECT_EQ(cell(5, 5), u"▼"_s);
    f.ClickCell(a.candidateGridView(), 5, 5);
    EXPECT_EQ(cell(5, 4), u"▲"_s);
    EXPECT_EQ(cell(0, 0), u"已"_s); // the 35th character
    EXPECT_TRUE(f.output.sent.isEmpty());
}

// A long stroke sequence keeps its end in view, whole.
TEST(LookupArea, InputBoxKeepsTheLastStrokesInView) {
    AreaFixture f;
    LookupArea& a = *f.area;
    QLineEdit* box = a.editInput();
    const QFontMetrics metrics(box->font());
    QString typed;
    for (int i = 0; i < 12; ++i) {
        const int digit = i % 5 + 1;
        f.Click(a.strokeButton(digit));
        typed += QStringView(u"一丨丿丶乙").mid(digit - 1, 1);
        ASSERT_EQ(f.panel->controls().editText, typed);
        const QString shown = box->text();
        EXPECT_LE(metrics.horizontalAdvance(shown), box->width() - 8) << i;
        if (shown == typed)
            continue;
        EXPECT_TRUE(shown.startsWith(u'…')) << i;
        EXPECT_TRUE(typed.endsWith(shown.mid(1))) << i;
        EXPECT_GE(shown.size(), 5) << "the last strokes stay readable";
        EXPECT_EQ(box->toolTip(), typed);
    }
    EXPECT_NE(box->text(), typed) << "twelve strokes do not fit";
}

// The syllable list keeps the candidates' font, and the longest syllable
// fits beside its character without being shrunk.
TEST(LookupArea, SyllableCellsAreAsLegibleAsCandidates) {
    AreaFixture f;
    LookupArea& a = *f.area;
    f.Click(a.strokeButton(1));
    const QFont candidates = a.candidateGridView()->font();
    const int candidateRow = a.candidateGridView()->rowHeight(0);
    f.Click(a.modeTab(2));
    f.ClickCell(a.keyGridView(), 4, 2);
    GridView* view = a.candidateGridView();
    EXPECT_EQ(view->font(), candidates);
    const QFontMetrics metrics(view->font());
    for (const char16_t* text : {u"装zhuang", u"窗chuang", u"双shuang", u"略lve", u"嗯m"}) {
        EXPECT_LE(metrics.horizontalAdvance(QString::fromUtf16(text)), view->columnWidth(0) - 4)
            << QString::fromUtf16(text).toStdString();
    }
    EXPECT_GE(view->rowHeight(0), candidateRow);
}

// The events a window system delivers for quick clicks on one spot: Qt 6
// adds a double click after the second press, Qt 5 put one in its place.
void QuickClicks(GridView* view, int row, int column, bool doubleClickReplacesPress) {
    const QPoint at = view->visualRect(view->model()->index(row, column)).center();
    const auto send = [&](QEvent::Type type) {
        const QPointF global = view->viewport()->mapToGlobal(at);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    if (!doubleClickReplacesPress)
        send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
}

TEST(LookupArea, EveryQuickClickOnACellCounts) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "double click instead of a press" : "double click after a press");
        AreaFixture f;
        LookupArea& a = *f.area;
        // Character mode keeps its table: the same cell types twice.
        f.Click(a.modeTab(4));
        QuickClicks(a.candidateGridView(), 0, 0, replaced);
        EXPECT_EQ(f.output.sent, (QStringList{u"A"_s, u"A"_s}));
        // Keypad: two digits.
        f.Click(a.modeTab(3));
        QuickClicks(a.keyGridView(), 2, 3, replaced);
        EXPECT_EQ(a.editInput()->text(), u"00"_s);
        // Strokes: the second click picks from the follow-up list.
        f.Click(a.modeTab(0));
        f.Click(a.strokeButton(1));
        QuickClicks(a.candidateGridView(), 0, 0, replaced);
        EXPECT_EQ(f.output.sent.mid(2), (QStringList{u"一"_s, u"个"_s}));
    }
}

TEST(LookupArea, DropDownListsOpenUnderTheirButtonsAndChoose) {
    AreaFixture f;
    LookupArea& a = *f.area;
    f.Click(a.modeTab(1));
    f.Click(a.radicalGroupButton());
    ASSERT_TRUE(a.radicalGroupList()->isVisible());
    const QRect button = InBody(a.radicalGroupButton(), &a);
    const QRect list = a.radicalGroupList()->geometry();
    EXPECT_EQ(list.topLeft(), button.bottomLeft() + QPoint(0, 1));
    EXPECT_EQ(list.width(), button.width());
    EXPECT_LE(list.bottom(), a.height() - 1);
    EXPECT_EQ(a.radicalGroupList()->count(), 11);
    f.ClickItem(a.radicalGroupList(), 3);
    EXPECT_FALSE(a.radicalGroupList()->isVisible());
    EXPECT_FALSE(a.radicalGroupButton()->isChecked());
    EXPECT_EQ(a.radicalGroupButton()->caption(), u"3画部首"_s);
    f.ClickCell(a.keyGridView(), 0, 0);
    f.Click(a.remainderButton());
    ASSERT_TRUE(a.remainderList()->isVisible());
    EXPECT_EQ(a.remainderList()->count(), 5);
    f.ClickItem(a.remainderList(), 1);
    EXPECT_EQ(a.remainderButton()->caption(), u"2画"_s);
    EXPECT_EQ(a.candidateGridView()->model()->index(0, 0).data().toString(), u"汁"_s);

    // Character mode: one list open at a time; leaving the mode closes it.
    f.Click(a.modeTab(4));
    f.Click(a.specialCharButton());
    EXPECT_TRUE(a.specialCharList()->isVisible());
    f.Click(a.languageButton());
    EXPECT_FALSE(a.specialCharList()->isVisible());
    EXPECT_TRUE(a.languageList()->isVisible());
    f.Click(a.modeTab(0));
    EXPECT_FALSE(a.languageList()->isVisible());
    EXPECT_FALSE(a.languageButton()->isChecked());
}

// What a drop-down list's item offers its text, inside the list's frame
// and scroll bar.
int ItemRoom(const DropDownList* list) {
    return list->viewport()->width() - 7; // the item's text margins
}

// A name in a list or on its button is never cut without a way to read it:
// the real names (日语平假名 the longest) are shown whole; a name too long
// for any room ends in "…" with the whole name as its tooltip.
TEST(LookupArea, DropDownNamesAreShownWhole) {
    AreaFixture f;
    LookupArea& a = *f.area;
    const QString tooLong = u"一个长得放不进按钮的名字"_s;
    f.tables.LanguageNames = u"英语\n希腊语\n俄语\n西班牙语\n日语平假名\n日语片假名\n"_s + tooLong;
    f.tables.LanguageAlphabets->setText(u"A\nΑ\nА\nÑ\nあ\nア\n一"_s);
    f.panel->DictionaryLoaded();
    f.Click(a.modeTab(4));
    DropDownButton* button = a.languageButton();
    DropDownList* list = a.languageList();
    const QFontMetrics buttonText(button->font());
    const QFontMetrics itemText(list->font());
    for (int i = 0; i < 7; ++i) {
        f.Click(button);
        ASSERT_TRUE(list->isVisible());
        const QString name = list->item(i)->text();
        SCOPED_TRACE(name.toStdString());
        // The list shows every name whole, inside the panel body.
        EXPECT_GE(ItemRoom(list), itemText.horizontalAdvance(name));
        EXPECT_TRUE(a.rect().contains(list->geometry()));
        EXPECT_GE(list->width(), button->width());
        f.ClickItem(list, i);
        EXPECT_EQ(button->caption(), name);
        if (name == tooLong) {
            EXPECT_TRUE(button->text().endsWith(u'…'));
            EXPECT_EQ(button->toolTip(), name);
        } else {
            EXPECT_EQ(button->text(), name);
            EXPECT_TRUE(button->toolTip().isEmpty());
        }
        EXPECT_LE(buttonText.horizontalAdvance(button->text()), button->width() - 2 - 5 - 16);
    }
}

// Writes a picture of every mode when LANMO_SCREENSHOT_DIR names a folder;
// with LANMO_PACKAGE_FILE, over the tables of that package.
TEST(LookupArea, Screenshots) {
    const QString dir = qEnvironmentVariable("LANMO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set LANMO_SCREENSHOT_DIR to write the pictures";
    QDir().mkpath(dir);
    AreaFixture f;
    LookupArea& a = *f.area;
    QFile package(qEnvironmentVariable("LANMO_PACKAGE_FILE"));
    if (package.open(QIODevice::ReadOnly)) {
        lanmo::dictionary::LoadPackage(
            package.readAll(), QString::fromUtf8(lanmo::config::kPackagePassword), f.tables);
        f.panel->DictionaryLoaded();
        f.panel->SwitchIME(lanmo::lookup::kStrokeMode);
    }
    const auto save = [&](const QString& name) {
        QImage image(356 * 2, 237 * 2, QImage::Format_ARGB32);
        image.setDevicePixelRatio(2);
        image.fill(QColor(0xe4, 0xe9, 0xf1));
        QPainter p(&image);
        p.fillRect(QRect(0, 0, 356, 22), QColor(0x2f, 0x6f, 0xd6));
        p.end();
        a.render(&image, QPoint(0, 22));
        ASSERT_TRUE(image.save(dir + '/' + name + u".png"_s));
    };
    f.Click(a.strokeButton(1));
    save(u"0-strokes"_s);
    f.Click(a.strokeButton(2));
    f.ClickCell(a.keyGridView(), 0, 0);
    f.Click(a.strokeButton(3));
    save(u"0-component"_s);
    f.Click(a.modeTab(1));
    f.Click(a.radicalGroupButton());
    save(u"1-group-list"_s);
    f.ClickItem(a.radicalGroupList(), 3);
    f.ClickCell(a.keyGridView(), 0, 0);
    f.Click(a.remainderButton());
    save(u"1-remainders"_s);
    f.Click(a.modeTab(2));
    save(u"2-initials"_s);
    f.ClickCell(a.keyGridView(), 4, 2);
    save(u"2-syllables-z"_s);
    f.Click(a.modeTab(3));
    f.ClickCell(a.keyGridView(), 1, 0);
    save(u"3-keypad"_s);
    f.Click(a.modeTab(4));
    save(u"4-letters"_s);
    f.Click(a.specialCharButton());
    save(u"4-list"_s);
    f.ClickItem(a.specialCharList(), 2);
    save(u"4-symbols"_s);
    f.Click(a.modeTab(5));
    f.panel->HandwritingResult(u"中申由甲电田"_s);
    save(u"5-handwriting"_s);
}

} // namespace
} // namespace lanmo::panel::lookup::testing
