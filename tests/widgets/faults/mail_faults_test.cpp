#include "breaking_smtp_peer.h"
#include "feedback/form_bugreport.h"
#include "loop_watch.h"
#include "temp_file.h"
#include "wait_until.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace lanmo::faults {
namespace {

using feedback::TFormBugreport;
using feedback::testing::WaitUntil;

// A picture large enough that its mail cannot sit whole in the socket
// buffers: the peer drops the connection while the body is still going out.
QString WriteLargePicture(const QTemporaryDir& folder) {
    QByteArray bytes(4 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return WriteFile(folder, QStringLiteral("shot.png"), bytes);
}

TEST(MailFaults, ABrokenServerKeepsTheReportAndTheDialogSaysTheSendFailed) {
    QTemporaryDir folder;
    const QString picture = WriteLargePicture(folder);
    const QString text = QStringLiteral("输入法崩溃了\n<b>第二行</b>");
    for (const auto fault :
         {BreakingSmtpPeer::Fault::RefuseInGreeting, BreakingSmtpPeer::Fault::DropInsideMessage}) {
        SCOPED_TRACE(static_cast<int>(fault));
        BreakingSmtpPeer peer(fault);
        TFormBugreport form(
            feedback::ReportSettings{QStringLiteral("smtp://127.0.0.1:%1").arg(peer.port()),
                                     QStringLiteral("reports@lanmo.example"), QStringLiteral("pw"),
                                     QStringLiteral("makers@lanmo.example")},
            nullptr);
        form.setPictureChooser([&picture](QWidget*) { return picture; });
        form.show();
        QTest::mouseClick(form.ButtonHelp, Qt::LeftButton);
        form.Memo->setPlainText(text);
        QSignalSpy finished(&form, &TFormBugreport::reportFinished);
        LoopWatch watch;
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);

        if (fault == BreakingSmtpPeer::Fault::DropInsideMessage) {
            ASSERT_TRUE(WaitUntil([&] { return peer.holding(); }, 20000));
            // Halfway through the message the dialog still turns.
            const int ticks = watch.ticks();
            ASSERT_TRUE(WaitUntil([&] { return watch.ticks() >= ticks + 10; }, 5000));
            EXPECT_TRUE(form.sending());
            EXPECT_TRUE(finished.isEmpty());
            EXPECT_TRUE(form.ButtonCancel->isEnabled());
            peer.Release();
        }
        ASSERT_TRUE(WaitUntil([&] { return !finished.isEmpty(); }, 30000));
        const QString error = finished.first().first().toString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(form.LabelStatus->text(), error);
        EXPECT_TRUE(form.isVisible());
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.Memo->toPlainText(), text);
        EXPECT_FALSE(form.Memo->isReadOnly());
        EXPECT_EQ(form.pic(), picture);
        EXPECT_TRUE(form.ButtonOk->isEnabled()) << "the user can try again";
        EXPECT_LT(watch.longestGapMs(), 2000) << "the dialog stood still";
    }
}

// The user gives up on a report while the server stays silent: the send
// must end with the dialog, not hold the process at exit, where the global
// pool waits for its tasks.
TEST(MailFaults, AReportGivenUpWhileTheServerIsSilentFreesItsWorker) {
    BreakingSmtpPeer peer(BreakingSmtpPeer::Fault::NeverGreet);
    {
        TFormBugreport form(
            feedback::ReportSettings{QStringLiteral("smtp://127.0.0.1:%1").arg(peer.port()),
                                     QStringLiteral("reports@lanmo.example"), QStringLiteral("pw"),
                                     QStringLiteral("makers@lanmo.example")},
            nullptr);
        form.show();
        form.Memo->setPlainText(QStringLiteral("等不到回答"));
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return peer.connected(); }, 20000));
        EXPECT_TRUE(form.sending());
        QTest::mouseClick(form.ButtonCancel, Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
}

} // namespace
} // namespace lanmo::faults
