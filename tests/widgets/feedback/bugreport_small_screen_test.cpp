// The problem-report dialog on a screen hardly taller than its design: this
// test runs on a 1280 × 800 screen at twice the scale, 640 × 400.
#include "feedback/form_bugreport.h"
#include "smtp_sink.h"
#include "wait_until.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace lanmo::feedback {
namespace {

using testing::ClosedPort;
using testing::WaitUntil;

QRect InForm(const QWidget& form, const QWidget* part) {
    return QRect(part->mapTo(&form, QPoint(0, 0)), part->size());
}

// Whatever the dialog shows (a picture's row, a failure and its details),
// it stays on the screen with its three buttons inside it and the report
// text keeps some lines.
TEST(BugreportOnASmallScreen, StaysOnTheScreenWithItsButtons) {
    QTemporaryDir pictures;
    QImage shot(8, 6, QImage::Format_RGB32);
    shot.fill(Qt::darkCyan);
    const QString picture = pictures.filePath(QStringLiteral("屏幕截图.png"));
    ASSERT_TRUE(shot.save(picture));

    TFormBugreport form(ReportSettings{QStringLiteral("smtp://127.0.0.1:%1").arg(ClosedPort()),
                                       QStringLiteral("reports@lanmo.example"),
                                       QStringLiteral("pw"),
                                       QStringLiteral("makers@lanmo.example")},
                        nullptr);
    form.setPictureChooser([&](QWidget*) { return picture; });
    form.Memo->setPlainText(QStringLiteral("切换到手写模式后，第一笔有时不显示。"));
    form.show();
    const QRect screen = form.screen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(640, 400)) << "not the small screen of this test";

    const auto expectFits = [&](const char* state) {
        SCOPED_TRACE(state);
        QCoreApplication::processEvents();
        EXPECT_TRUE(screen.contains(form.frameGeometry()))
            << form.frameGeometry().height() << " high on a screen of " << screen.height();
        for (const QWidget* button : {form.ButtonOk, form.ButtonCancel, form.ButtonHelp}) {
            EXPECT_TRUE(button->isVisible());
            EXPECT_TRUE(form.rect().contains(InForm(form, button)));
        }
        EXPECT_GE(form.Memo->height(), TFormBugreport::kMemoLeastHeight);
        EXPECT_EQ(form.Memo->toPlainText(), QStringLiteral("切换到手写模式后，第一笔有时不显示。"));
    };
    expectFits("empty");

    QTest::mouseClick(form.ButtonHelp, Qt::LeftButton);
    ASSERT_TRUE(form.PanelPicture->isVisible());
    expectFits("with a picture");

    QSignalSpy finished(&form, &TFormBugreport::reportFinished);
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return finished.count() > 0; }, 45000));
    ASSERT_TRUE(form.LabelStatus->isVisible());
    expectFits("after a failed send");
    // The advice is there to read whole.
    EXPECT_GE(form.LabelStatus->height(), form.LabelStatus->heightForWidth(form.width()));
    EXPECT_TRUE(form.PanelPicture->isVisible());
}

} // namespace
} // namespace lanmo::feedback

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" LANMO_SCREEN_CONFIG);
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
