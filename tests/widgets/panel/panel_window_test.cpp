#include "dictionary/tables.h"
#include "panel/ime_form.h"
#include "panel/last_choice_label.h"
#include "platform/simulated/simulated_window_system.h"
#include "platform/text_output.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <vector>

#include <gtest/gtest.h>

using namespace lanmo;
using platform::simulated::SimulatedWindowSystem;

namespace {

constexpr platform::ThreadId kPanelThread = 7;
constexpr platform::ThreadId kEditorThread = 9;

// A panel over a simulated desktop where an editor has the focus.
class PanelWindow : public ::testing::Test {
protected:
    PanelWindow() : windows(kPanelThread), output(windows) {
        editor = windows.AddWindow(kEditorThread);
        edit = windows.AddWindow(kEditorThread);
        windows.SetForeground(editor);
        windows.SetFocus(kEditorThread, edit);
        tables.create();
        form =
            std::make_unique<panel::TIMEForm>(tables, state, dictionary::PackageSource{}, output);
        form->move(100, 100);
        form->show();
    }

    std::u16string typed() const {
        std::u16string text;
        for (const auto& m : windows.Posted()) {
            EXPECT_EQ(m.window, edit);
            text += static_cast<char16_t>(m.wParam);
        }
        return text;
    }

    QAbstractButton* child(const char* name) const {
        return form->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }

    SimulatedWindowSystem windows;
    platform::TextOutput output;
    platform::WindowHandle editor = 0, edit = 0;
    dictionary::Tables tables;
    dictionary::LoadState state = dictionary::LoadState::Loaded;
    std::unique_ptr<panel::TIMEForm> form;
};

TEST_F(PanelWindow, PunctuationAndLabelTypeTheirCaptions) {
    const struct {
        const char* button;
        const char16_t* text;
    } cases[] = {{"sButton1", u"，"}, {"sButton2", u"、"}, {"sButton3", u"！"},
                 {"sButton4", u"？"}, {"sButton5", u"。"}, {"sButton6", u"."}};
    for (const auto& c : cases) {
        windows.ClearLogs();
        ASSERT_NE(child(c.button), nullptr) << c.button;
        QTest::mouseClick(child(c.button), Qt::LeftButton);
        EXPECT_EQ(typed(), c.text) << c.button;
    }

    auto* label = form->findChild<panel::LastChoiceLabel*>(QStringLiteral("UniLabelZi"));
    ASSERT_NE(label, nullptr);
    windows.ClearLogs();
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(typed(), u"字"); // before any commit
    form->SetLastChoice(QString::fromUtf16(u"𠀀"));
    windows.ClearLogs();
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(typed(), u"𠀀");
}

TEST_F(PanelWindow, HeadKeysPressWithoutChangingTheTarget) {
    const struct {
        const char* button;
        std::uint8_t key;
    } cases[] = {{"btnHead_Backspace", 0x08}, {"btnHead_Space", 0x20}, {"btnHead_Return", 0x0D}};
    for (const auto& c : cases) {
        windows.ClearLogs();
        QTest::mouseClick(form->HeadButton(c.button), Qt::LeftButton);
        ASSERT_EQ(windows.KeyLog().size(), 2u) << c.button;
        EXPECT_EQ(windows.KeyLog()[0].virtualKey, c.key);
        EXPECT_EQ(windows.KeyLog()[0].flags, 0u);
        EXPECT_EQ(windows.KeyLog()[1].flags, platform::kKeyEventKeyUp);
    }
    EXPECT_EQ(output.TargetWindow(), 0u); // only sending text finds the target
}

TEST_F(PanelWindow, MinimiseAndCloseOnlyHideInPlace) {
    for (const char* name : {"btnHead_Min", "btnHead_Close"}) {
        form->ShowPanelTopmost();
        const QPoint at = form->pos();
        QTest::mouseClick(form->HeadButton(name), Qt::LeftButton);
        EXPECT_FALSE(form->isVisible()) << name;
        form->ShowPanelTopmost();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->pos(), at);
        EXPECT_EQ(form->size(), QSize(356, 237));
    }
}

// The panel is never the active window, and Qt shows tooltips only for the
// active one unless told otherwise: the picture buttons must explain
// themselves all the same.
TEST_F(PanelWindow, ButtonsShowTooltipsWhileAnotherWindowIsActive) {
    QWidget other;
    other.setGeometry(500, 100, 100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActiveWindow(); }));
    ASSERT_FALSE(form->isActiveWindow());

    std::vector<QWidget*> explained;
    for (const char* name : {"btnHead_Backspace", "btnHead_Space", "btnHead_Return", "btnHead_Help",
                             "btnHead_Min", "btnHead_Close"})
        explained.push_back(form->HeadButton(name));
    explained.push_back(form->findChild<panel::LastChoiceLabel*>(QStringLiteral("UniLabelZi")));
    for (QWidget* widget : explained) {
        ASSERT_NE(widget, nullptr);
        const QString name = widget->objectName();
        EXPECT_FALSE(widget->toolTip().isEmpty()) << name.toStdString();
        QTest::mouseMove(widget, widget->rect().center());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return QToolTip::isVisible() && QToolTip::text() == widget->toolTip(); }, 3000))
            << name.toStdString() << ": " << QToolTip::text().toStdString();
    }
    EXPECT_FALSE(form->isActiveWindow()) << "a tooltip does not activate the panel";
    QToolTip::hideText();
}

// Minimised by the window manager, Qt still counts the window as visible:
// showing it must also bring it back from the minimised state.
TEST_F(PanelWindow, ShowingBringsBackAPanelTheWindowManagerMinimised) {
    const QPoint at = form->pos();
    form->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(form->isMinimized());
    form->ShowPanelTopmost();
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pos(), at);
}

TEST_F(PanelWindow, DraggedByHeadAndLogoWithAnyButton) {
    for (QWidget* surface : {static_cast<QWidget*>(form->ButtonLogo()), form->PanelHead()}) {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            const QPoint start = form->pos();
            const QPoint press(5, 5);
            QTest::mousePress(surface, button, {}, press);
            QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(30, -12)),
                             QPointF(surface->mapToGlobal(press) + QPoint(30, -12)), button, button,
                             {});
            QApplication::sendEvent(surface, &move);
            QTest::mouseRelease(surface, button, {}, press + QPoint(30, -12));
            EXPECT_EQ(form->pos(), start + QPoint(30, -12));
            // After the release a move drags nothing.
            QMouseEvent later(QEvent::MouseMove, QPointF(50, 50),
                              QPointF(surface->mapToGlobal(QPoint(50, 50))), Qt::NoButton,
                              Qt::NoButton, {});
            QApplication::sendEvent(surface, &later);
            EXPECT_EQ(form->pos(), start + QPoint(30, -12));
        }
    }
}

TEST_F(PanelWindow, NeverTakesFocusAndKeepsItsSize) {
    EXPECT_TRUE(form->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
    form->resize(500, 500);
    EXPECT_EQ(form->size(), QSize(356, 237));
}

TEST_F(PanelWindow, WheelScrollsNothing) {
    QScrollBar bar(Qt::Vertical, form.get());
    bar.setRange(0, 100);
    bar.setValue(50);
    QWheelEvent wheel(QPointF(2, 2), QPointF(bar.mapToGlobal(QPoint(2, 2))), QPoint(),
                      QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&bar, &wheel);
    EXPECT_EQ(bar.value(), 50);
}

} // namespace
