#include "feedback/form_bugreport.h"
#include "feedback/report_mail.h"
#include "smtp_sink.h"
#include "wait_until.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace lanmo::feedback {
namespace {

using testing::ClosedPort;
using testing::SmtpSink;
using testing::WaitUntil;

const QString kAccount = QStringLiteral("reports@lanmo.example");
const QString kPassword = QStringLiteral("s3cret-pw");
const QString kRecipient = QStringLiteral("makers@lanmo.example");

// Points the settings file of the user, and of the system, at folders of
// the test's own, and writes the user's [report] group when asked.
class SettingsFolder {
public:
    SettingsFolder() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, user_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, system_.path());
    }
    void writeReport(const QString& server) {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "lanmo", "lanmo");
        settings.setValue("report/server", server);
        settings.setValue("report/account", kAccount);
        settings.setValue("report/password", kPassword);
        settings.setValue("report/recipient", kRecipient);
    }

private:
    QTemporaryDir user_;
    QTemporaryDir system_;
};

QString WritePicture(const QTemporaryDir& folder, const QString& name, QColor colour) {
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = folder.filePath(name);
    picture.save(path);
    return path;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hands out the given answers of the picture dialog one after the other.
TFormBugreport::PictureChooser Answers(QStringList answers) {
    return
        [answers](QWidget*) mutable { return answers.isEmpty() ? QString() : answers.takeFirst(); };
}

class Bugreport : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sink.running()) << "aiosmtpd did not start"; }

    // Sends the dialog's report and waits until the attempt has ended.
    QString Submit(TFormBugreport& form) {
        QSignalSpy finished(&form, &TFormBugreport::reportFinished);
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] { return finished.count() > 0; }, 45000));
        return finished.isEmpty() ? QStringLiteral("no answer")
                                  : finished.first().first().toString();
    }

    SmtpSink sink;
    SettingsFolder settings;
    QTemporaryDir pictures;
};

TEST_F(Bugreport, IsLaidOutAsDesigned) {
    settings.writeReport(QStringLiteral("smtp://127.0.0.1:%1").arg(sink.port()));
    TFormBugreport form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("问题或建议"));
    EXPECT_EQ(form.size(), QSize(524, 363));
    EXPECT_EQ(form.Memo->geometry(), QRect(0, 0, 524, 327));
    EXPECT_TRUE(form.Memo->toPlainText().isEmpty());
    EXPECT_TRUE(form.pic().isEmpty());
    EXPECT_EQ(form.ButtonOk->text(), QStringLiteral("提交"));
    EXPECT_EQ(form.ButtonCancel->text(), QStringLiteral("取消"));
    EXPECT_EQ(form.ButtonHelp->text(), QStringLiteral("附图片"));
    EXPECT_TRUE(form.ButtonOk->isDefault());
}

TEST_F(Bugreport, SendsTextAndTheLastChosenPicture) {
    settings.writeReport(QStringLiteral("smtp://127.0.0.1:%1").arg(sink.port()));
    TFormBugreport form;
    form.show();
    const QString first = WritePicture(pictures, "first.png", Qt::red);
    const QString second = WritePicture(pictures, "second.png", Qt::blue);
    form.setPictureChooser(Answers({first, second, QString()}));
    QTest::mouseClick(form.ButtonHelp, Qt::LeftButton);
    QTest::mouseClick(form.ButtonHelp, Qt::LeftButton);
    QTest::mouseClick(form.ButtonHelp, Qt::LeftButton); // cancelled: keeps the second
    EXPECT_EQ(form.pic(), second);
    EXPECT_TRUE(form.isVisible()) << "附图片 must not close the dialog";

    form.Memo->setPlainText(QStringLiteral("输入 a<b & \"c\" 时\n第二行\n\n  </body>"));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_EQ(Submit(form), QString());
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());

    const auto mails = sink.messages();
    ASSERT_EQ(mails.size(), 1u);
    const QJsonObject mail = mails.front();
    EXPECT_EQ(mail["mail_from"].toString(), kAccount);
    EXPECT_EQ(mail["rcpt_tos"].toArray(), QJsonArray({kRecipient}));
    EXPECT_EQ(mail["from"].toString(), kAccount);
    EXPECT_EQ(mail["to"].toString(), kRecipient);

    const QString subject = mail["subject"].toString();
    const QRegularExpression shape(
        QStringLiteral("^\\[(\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d)\\]") +
        QRegularExpression::escape(kAccount) + "$");
    const auto match = shape.match(subject);
    ASSERT_TRUE(match.hasMatch()) << subject.toStdString();
    const QDateTime stamp = QDateTime::fromString(match.captured(1), "yyyy-MM-dd-HH-mm-ss");
    EXPECT_TRUE(stamp >= before && stamp <= after) << subject.toStdString();

    QString html = mail["html"].toString();
    html.replace("\r\n", "\n");
    EXPECT_EQ(html, QStringLiteral("输入 a&lt;b &amp; &quot;c&quot; 时<br>\n第二行<br>\n<br>\n  "
                                   "&lt;/body&gt;"));

    const QJsonArray attachments = mail["attachments"].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0]["filename"].toString(), QStringLiteral("second.png"));
    EXPECT_EQ(QByteArray::fromBase64(attachments[0]["data"].toString().toLatin1()),
              FileBytes(second));
}

TEST_F(Bugreport, SendsAnEmptyReportToo) {
    settings.writeReport(QStringLiteral("127.0.0.1:%1").arg(sink.port())); // bare host:port
    TFormBugreport form;
    form.show();
    EXPECT_EQ(Submit(form), QString());
    const auto mails = sink.messages();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails.front()["html"].toString().isEmpty());
    EXPECT_TRUE(mails.front()["attachments"].toArray().isEmpty());
    EXPECT_TRUE(mails.front()["subject"].toString().endsWith("]" + kAccount));
}

TEST_F(Bugreport, AFailedSendKeepsTheReport) {
    settings.writeReport(QStringLiteral("smtp://127.0.0.1:%1").arg(ClosedPort()));
    TFormBugreport form;
    form.show();
    const QString picture = WritePicture(pictures, "shot.png", Qt::green);
    form.setPictureChooser(Answers({picture}));
    QTest::mouseClick(form.ButtonHelp, Qt::LeftButton);
    form.Memo->setPlainText(QStringLiteral("崩溃了"));

    const QString error = Submit(form);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Memo->toPlainText(), QStringLiteral("崩溃了"));
    EXPECT_EQ(form.pic(), picture);
    EXPECT_EQ(form.LabelStatus->text(), error);
    EXPECT_FALSE(error.contains(kPassword));
    EXPECT_TRUE(form.ButtonOk->isEnabled()) << "the user can try again";
    EXPECT_TRUE(sink.messages().empty());
}

TEST(BugreportTls, UpgradesWhenOfferedAndChecksTheCertificate) {
    // The server offers STARTTLS with a certificate nobody vouches for: the
    // client must take up the offer (the server takes no mail in the clear)
    // and then refuse the certificate rather than send the login.
    SmtpSink sink(SmtpSink::Options{true, {}, {}});
    ASSERT_TRUE(sink.running()) << "aiosmtpd with STARTTLS did not start";
    SettingsFolder settings;
    settings.writeReport(QStringLiteral("smtp://127.0.0.1:%1").arg(sink.port()));
    TFormBugreport form;
    form.show();
    form.Memo->setPlainText(QStringLiteral("报告"));
    QSignalSpy finished(&form, &TFormBugreport::reportFinished);
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return finished.count() > 0; }, 45000));
    const QString error = finished.first().first().toString();
    EXPECT_TRUE(error.contains(QStringLiteral("certificate"), Qt::CaseInsensitive) ||
                error.contains(QStringLiteral("SSL"), Qt::CaseInsensitive))
        << error.toStdString();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Memo->toPlainText(), QStringLiteral("报告"));
    EXPECT_TRUE(sink.messages().empty());
}

TEST(BugreportLogin, LogsInWithTheAccountWhenTheServerAsks) {
    for (const bool rightPassword : {true, false}) {
        SCOPED_TRACE(rightPassword);
        SmtpSink sink(SmtpSink::Options{false, kAccount, rightPassword ? kPassword : "other"});
        ASSERT_TRUE(sink.running());
        SettingsFolder settings;
        settings.writeReport(QStringLiteral("smtp://127.0.0.1:%1").arg(sink.port()));
        TFormBugreport form;
        form.show();
        QSignalSpy finished(&form, &TFormBugreport::reportFinished);
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return finished.count() > 0; }, 45000));
        const QString error = finished.first().first().toString();
        EXPECT_EQ(error.isEmpty(), rightPassword) << error.toStdString();
        EXPECT_EQ(sink.messages().size(), rightPassword ? 1u : 0u);
        EXPECT_FALSE(error.contains(kPassword));
        EXPECT_EQ(form.isVisible(), !rightPassword);
    }
}

TEST_F(Bugreport, WithoutAnAccountNothingIsSentAndTheTextStays) {
    TFormBugreport form; // no settings file at all
    form.show();
    form.Memo->setPlainText(QStringLiteral("建议"));
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.LabelStatus->text().contains(QStringLiteral("尚未设置")));
    EXPECT_EQ(form.Memo->toPlainText(), QStringLiteral("建议"));
    EXPECT_FALSE(form.sending());
}

TEST_F(Bugreport, CancelAndEscapeCloseWithoutSending) {
    settings.writeReport(QStringLiteral("smtp://127.0.0.1:%1").arg(sink.port()));
    {
        TFormBugreport form;
        form.show();
        form.Memo->setPlainText(QStringLiteral("不发了"));
        QTest::mouseClick(form.ButtonCancel, Qt::LeftButton);
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(form.isVisible());
    }
    {
        TFormBugreport form;
        form.show();
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(form.isVisible());
    }
    testing::RunEventsFor(300);
    EXPECT_TRUE(sink.messages().empty());
}

TEST(ReportSettingsFile, IncompleteOrHeaderBreakingAccountsCountAsMissing) {
    SettingsFolder folder;
    folder.writeReport(QStringLiteral("smtp://127.0.0.1:25"));
    ASSERT_TRUE(LoadReportSettings().has_value());
    EXPECT_EQ(LoadReportSettings()->Password, kPassword);
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "lanmo", "lanmo");
    settings.setValue("report/account", "a@b.c\r\nBcc: other@example.org");
    settings.sync();
    EXPECT_FALSE(LoadReportSettings().has_value());
    settings.remove("report/account");
    settings.sync();
    EXPECT_FALSE(LoadReportSettings().has_value());
}

TEST(ReportMail, SubjectIsTheBracketedLocalTimeAndTheAccount) {
    const QDateTime when(QDate(2012, 7, 3), QTime(14, 5, 9));
    EXPECT_EQ(ReportSubject(when, "a@b.c"), QStringLiteral("[2012-07-03-14-05-09]a@b.c"));
    // Two reports in one second carry the same subject.
    EXPECT_EQ(ReportSubject(when.addMSecs(900), "a@b.c"), ReportSubject(when, "a@b.c"));
}

TEST(ReportMail, BodyKeepsEveryKindOfLineBreak) {
    EXPECT_EQ(ReportHtml(QStringLiteral("a\r\nb\rc\nd")),
              QStringLiteral("a<br>\r\nb<br>\r\nc<br>\r\nd"));
    EXPECT_EQ(ReportHtml(QString()), QString());
}

} // namespace
} // namespace lanmo::feedback
