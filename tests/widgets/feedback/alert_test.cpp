#include "feedback/alert_placement.h"
#include "feedback/form_alert.h"
#include "feedback/show_alert.h"
#include "feedback/window_placement.h"
#include "wait_until.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace lanmo::feedback {
namespace {

using testing::RunEventsFor;
using testing::WaitUntil;

std::vector<TFormAlert*> OpenNotices() {
    std::vector<TFormAlert*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* alert = qobject_cast<TFormAlert*>(widget))
            found.push_back(alert);
    }
    return found;
}

TFormAlert* ShowOne(const QString& message, AlertKind kind, const QString& iconFile = {}) {
    const auto before = OpenNotices();
    ShowAlert(message, kind, QStringLiteral("标题"), iconFile);
    for (TFormAlert* alert : OpenNotices()) {
        if (std::find(before.begin(), before.end(), alert) == before.end())
            return alert;
    }
    return nullptr;
}

class Alert : public ::testing::Test {
protected:
    void TearDown() override {
        for (TFormAlert* alert : OpenNotices())
            delete alert;
    }
};

// Height the label needs for the text, wrapped at its width, plus the one
// empty line the trailing line feed adds.
int ExpectedLabelHeight(const QLabel* label, const QString& message) {
    const QFontMetrics metrics(label->font());
    const int wrapped =
        metrics.boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, message)
            .height();
    return wrapped + metrics.lineSpacing();
}

TEST_F(Alert, SizesItselfToTheMessage) {
    const QString longMessage =
        QString(QStringLiteral("很长的一条消息，需要换行显示。")).repeated(12);
    const struct {
        const char* name;
        QString message;
        int minimumLines; // including the empty last line
    } cases[] = {
        {"short", QStringLiteral("已保存"), 2},
        {"update notice", QStringLiteral("没有发现新的版本，\r\n您目前使用的已经是最新版本。"), 3},
        {"long", longMessage, 5},
    };
    int previousHeight = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormAlert* alert = ShowOne(c.message, AlertKind::Information);
        ASSERT_NE(alert, nullptr);
        const QLabel* label = alert->Label1;
        const QFontMetrics metrics(label->font());
        EXPECT_EQ(label->geometry().topLeft(), QPoint(45, 5));
        EXPECT_EQ(label->width(), TFormAlert::kDesignedWidth - 45 - 11);
        EXPECT_EQ(alert->width(), TFormAlert::kDesignedWidth);
        EXPECT_GE(label->height(), c.minimumLines * metrics.lineSpacing());
        EXPECT_NEAR(label->height(),
                    ExpectedLabelHeight(label, QString(c.message).replace("\r\n", "\n")),
                    metrics.lineSpacing() / 2);
        EXPECT_EQ(alert->finalGeometry().height(), 5 + label->height() + 12);
        EXPECT_FALSE(label->text().contains(QLatin1Char('\r')));
        EXPECT_TRUE(label->text().endsWith(QLatin1Char('\n')));
        EXPECT_EQ(alert->windowTitle(), QStringLiteral("标题"));
        EXPECT_GT(alert->finalGeometry().height(), previousHeight);
        previousHeight = alert->finalGeometry().height();
    }
}

TEST_F(Alert, ShowsTheStandardIconOfItsKindOrNone) {
    for (int kind = 0; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        TFormAlert* alert = ShowOne(QStringLiteral("消息"), static_cast<AlertKind>(kind));
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->Icon->geometry(), QRect(7, 5, 32, 32));
        EXPECT_EQ(alert->Icon->pixmap().isNull(), kind == 4);
    }
    const QImage info =
        ShowOne(QStringLiteral("a"), AlertKind::Information)->Icon->pixmap().toImage();
    const QImage warning =
        ShowOne(QStringLiteral("a"), AlertKind::Warning)->Icon->pixmap().toImage();
    EXPECT_NE(info, warning);
}

TEST_F(Alert, IconFileReplacesTheStandardIconOrStopsTheNotice) {
    QTemporaryDir folder;
    QImage picture(20, 16, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 40));
    const QString path = folder.filePath(QStringLiteral("icon.png"));
    ASSERT_TRUE(picture.save(path));

    TFormAlert* alert = ShowOne(QStringLiteral("消息"), AlertKind::None, path);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Icon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), picture);

    const QString broken = folder.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const auto before = OpenNotices().size();
    for (const QString& bad : {broken, folder.filePath(QStringLiteral("missing.png"))}) {
        EXPECT_THROW(ShowAlert(QStringLiteral("消息"), AlertKind::Warning, {}, bad), IconLoadError);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(OpenNotices().size(), before) << "a notice popped up anyway";
    }
}

TEST_F(Alert, GrowsInTenPixelStepsAtTheTaskbarCorner) {
    struct Heights : QObject {
        std::vector<int> seen;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Resize)
                seen.push_back(static_cast<QResizeEvent*>(event)->size().height());
            return false;
        }
    } heights;
    TFormAlert* alert = ShowOne(QStringLiteral("消息"), AlertKind::Information);
    ASSERT_NE(alert, nullptr);
    alert->installEventFilter(&heights);
    EXPECT_EQ(alert->phase(), TFormAlert::Phase::PoppingUp);
    EXPECT_LT(alert->height(), alert->finalGeometry().height());
    EXPECT_LT(alert->windowOpacity(), 1.0);
    ASSERT_TRUE(WaitUntil([&] { return alert->phase() == TFormAlert::Phase::Shown; }, 10000));

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(alert->geometry(), alert->finalGeometry());
    // The outer edge, frame included, sits at the corner.
    EXPECT_EQ(alert->frameGeometry().right(), available.right() - 24);
    EXPECT_EQ(alert->frameGeometry().bottom(), available.bottom());
    EXPECT_DOUBLE_EQ(alert->windowOpacity(), 1.0);
    ASSERT_GE(heights.seen.size(), 2u);
    for (size_t i = 1; i < heights.seen.size(); ++i) {
        EXPECT_GT(heights.seen[i], heights.seen[i - 1]);
        EXPECT_LE(heights.seen[i] - heights.seen[i - 1], 10);
    }
    EXPECT_EQ(heights.seen.back(), alert->finalGeometry().height());
}

TEST_F(Alert, AsksNeverToBeActivated) {
    // The offscreen platform activates every window it shows, so whether the
    // focus really stays put is seen under a real X server (tests/e2e).
    TFormAlert* alert = ShowOne(QStringLiteral("消息"), AlertKind::Information);
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(alert->windowFlags() & Qt::Tool);
    EXPECT_TRUE(alert->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(alert->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(alert->parent(), nullptr);
}

TEST_F(Alert, StaysWhileHoveredAndFreesItselfAfterwards) {
    QPointer<TFormAlert> alert = ShowOne(QStringLiteral("消息"), AlertKind::Information);
    ASSERT_TRUE(alert);
    ASSERT_TRUE(WaitUntil([&] { return alert->phase() == TFormAlert::Phase::Shown; }, 10000));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(alert, &enter);
    // Two full stays pass with the pointer on it.
    RunEventsFor(2 * TFormAlert::kStayMs + 500);
    ASSERT_TRUE(alert) << "closed under the pointer";
    EXPECT_EQ(alert->phase(), TFormAlert::Phase::Shown);

    QElapsedTimer sinceLeaving;
    sinceLeaving.start();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(alert, &leave);
    ASSERT_TRUE(WaitUntil([&] { return alert.isNull(); }, 3 * TFormAlert::kStayMs + 5000))
        << "not freed after the pointer left";
}

TEST_F(Alert, GoesAwayOnItsOwnNoSoonerThanItsStay) {
    QPointer<TFormAlert> alert = ShowOne(QStringLiteral("消息"), AlertKind::Information);
    ASSERT_TRUE(alert);
    ASSERT_TRUE(WaitUntil([&] { return alert->phase() == TFormAlert::Phase::Shown; }, 10000));
    QElapsedTimer shown;
    shown.start();
    ASSERT_TRUE(WaitUntil([&] { return alert.isNull(); }, TFormAlert::kStayMs + 10000));
    EXPECT_GE(shown.elapsed(), TFormAlert::kStayMs);
}

TEST_F(Alert, NoticesOpenTogetherDoNotOverlap) {
    TFormAlert* first = ShowOne(QStringLiteral("第一条"), AlertKind::Information);
    TFormAlert* second = ShowOne(QStringLiteral("第二条\n两行"), AlertKind::Warning);
    TFormAlert* third = ShowOne(QStringLiteral("第三条"), AlertKind::Error);
    ASSERT_TRUE(first && second && third);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return first->phase() == TFormAlert::Phase::Shown &&
                   second->phase() == TFormAlert::Phase::Shown &&
                   third->phase() == TFormAlert::Phase::Shown;
        },
        10000));
    const QRect a = first->geometry(), b = second->geometry(), c = third->geometry();
    EXPECT_FALSE(a.intersects(b));
    EXPECT_FALSE(b.intersects(c));
    EXPECT_FALSE(a.intersects(c));
    // Stacked away from the taskbar at the bottom, one beyond the other.
    EXPECT_LT(b.bottom(), a.top());
    EXPECT_LT(c.bottom(), b.top());
}

TEST(AlertPlacement, RightEndOfTheTaskbarOnEverySide) {
    const QRect screen(0, 0, 1000, 800);
    const QSize size(300, 100);
    const struct {
        const char* name;
        QRect available;
        TaskbarSide side;
        QRect place;
    } cases[] = {
        {"bottom", QRect(0, 0, 1000, 760), TaskbarSide::Bottom, QRect(676, 660, 300, 100)},
        {"none", QRect(0, 0, 1000, 800), TaskbarSide::Bottom, QRect(676, 700, 300, 100)},
        {"top", QRect(0, 40, 1000, 760), TaskbarSide::Top, QRect(676, 40, 300, 100)},
        {"left", QRect(60, 0, 940, 800), TaskbarSide::Left, QRect(60, 700, 300, 100)},
        {"right", QRect(0, 0, 940, 800), TaskbarSide::Right, QRect(640, 700, 300, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindTaskbarSide(screen, c.available), c.side);
        EXPECT_EQ(AlertPlace(screen, c.available, size, 0), c.place);
        // A stacked notice moves away from the taskbar by the offset.
        const QRect stacked = AlertPlace(screen, c.available, size, 120);
        EXPECT_EQ(std::abs(stacked.top() - c.place.top()), 120);
        // Growing keeps the edge at the taskbar in place.
        const QRect grown = GrowingPlace(c.place, c.side, 30);
        EXPECT_EQ(grown.height(), 30);
        if (c.side == TaskbarSide::Top)
            EXPECT_EQ(grown.top(), c.place.top());
        else
            EXPECT_EQ(grown.bottom(), c.place.bottom());
    }
}

// Wherever the user has dragged the panel on a 1280 × 800 screen with a
// 40-pixel taskbar at the bottom, a dialog or a notice finds room beside it:
// inside the available area and clear of the panel.
TEST(Placement, DialogsAndNoticesKeepClearOfThePanel) {
    const QRect available(0, 0, 1280, 760);
    const QSize panel(356, 237);
    const struct {
        const char* name;
        QPoint panelAt;
    } cases[] = {
        {"where it starts", {791, 400}},
        {"bottom right", {924, 523}},
        {"top left", {0, 0}},
        {"bottom left", {0, 523}},
        {"top right", {924, 0}},
        {"left middle", {0, 280}},
        {"partly off the right", {1100, 300}},
    };
    const QSize dialog(530, 392); // the report dialog with a frame
    const QSize notice(324, 120); // a notice with its frame
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect avoid(c.panelAt, panel);
        const QRect beside = PlaceBeside(avoid, dialog, available);
        EXPECT_EQ(beside.size(), dialog);
        EXPECT_TRUE(available.contains(beside));
        EXPECT_FALSE(beside.intersects(avoid));

        for (const int stack : {0, 130}) {
            const QRect preferred = AlertPlace(QRect(0, 0, 1280, 800), available, notice, stack);
            const QRect moved = MoveClearOf(preferred, avoid, available);
            EXPECT_TRUE(available.contains(moved));
            EXPECT_FALSE(moved.intersects(avoid));
            if (!preferred.intersects(avoid)) {
                EXPECT_EQ(moved, preferred) << "a notice clear of the panel stays at the taskbar";
            }
        }
    }
    // Without a panel on screen a dialog is centred.
    EXPECT_EQ(PlaceBeside(QRect(), QSize(200, 100), available).center(), available.center());
    // No room anywhere: the least overlap, still on the screen.
    const QRect huge = PlaceBeside(QRect(400, 300, 356, 237), QSize(1200, 700), available);
    EXPECT_TRUE(available.contains(huge));
}

TEST_F(Alert, ANoticeGoesBesideThePanelNotOverIt) {
    // The panel, dragged to where notices pop up.
    QWidget panel(nullptr, Qt::Window | Qt::FramelessWindowHint);
    panel.setFixedSize(356, 237);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    panel.move(available.right() + 1 - 356, available.bottom() + 1 - 237);
    panel.show();
    SetPanelWindow(&panel);
    TFormAlert* alert =
        ShowOne(QStringLiteral("没有发现新的版本，\r\n您目前使用的已经是最新版本。"),
                AlertKind::Information);
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return alert->phase() == TFormAlert::Phase::Shown; }, 5000));
    EXPECT_FALSE(alert->frameGeometry().intersects(panel.frameGeometry()))
        << alert->frameGeometry().x() << "," << alert->frameGeometry().y() << " "
        << alert->frameGeometry().width() << "x" << alert->frameGeometry().height() << " panel "
        << panel.frameGeometry().x() << "," << panel.frameGeometry().y();
    EXPECT_TRUE(available.contains(alert->frameGeometry()));
    SetPanelWindow(nullptr);
}

} // namespace
} // namespace lanmo::feedback
