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
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <curl/curl.h>
#include <functional>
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

// A TCP peer on 127.0.0.1 that answers each connection with `greeting`, or
// stays silent when it is empty.
class RawPeer {
public:
    explicit RawPeer(QByteArray greeting) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_,
                         [this, greeting = std::move(greeting)] {
                             while (QTcpSocket* socket = server_.nextPendingConnection()) {
                                 if (!greeting.isEmpty())
                                     socket->write(greeting);
                             }
                         });
    }
    quint16 port() const { return server_.serverPort(); }

private:
    QTcpServer server_;
};

// Pixels of a clearly red hue in the widget as drawn: the error colour.
int RedPixels(QWidget* widget) {
    const QImage picture = widget->grab().toImage();
    int red = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red() > 110 && c.green() < 90 && c.blue() < 90;
        }
    }
    return red;
}

// The label shows every line of its text: as high as its text needs at its
// width, inside the dialog, over no other part of it.
void ExpectShownWhole(const TFormBugreport& form, const QLabel* label) {
    ASSERT_TRUE(label->isVisible());
    const QRect place = label->geometry();
    EXPECT_GE(place.height(), label->heightForWidth(place.width())) << label->text().toStdString();
    EXPECT_GE(place.width(), form.width() - 2);
    EXPECT_TRUE(form.rect().contains(place));
    const QWidget* others[] = {form.Memo, form.PanelPicture, form.LabelStatus, form.LabelDetails,
                               form.RzDialogButtonsBugreport};
    for (const QWidget* other : others) {
        if (other != label && other->isVisible()) {
            EXPECT_FALSE(place.intersects(other->geometry())) << other->objectName().toStdString();
        }
    }
    EXPECT_GE(form.Memo->height(), TFormBugreport::kMemoHeight) << "the report text keeps its room";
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
    EXPECT_TRUE(form.LabelPicture->text().contains(QStringLiteral("shot.png")));
    EXPECT_FALSE(error.contains(kPassword));
    EXPECT_TRUE(form.ButtonOk->isEnabled()) << "the user can try again";
    EXPECT_TRUE(sink.messages().empty());
}

TEST(BugreportLogin, LogsInWithTheAccountWhenTheServerAsks) {
    for (const bool rightPassword : {true, false}) {
        SCOPED_TRACE(rightPassword);
        SmtpSink sink(SmtpSink::Options{false, kAccount, rightPassword ? kPassword : "other", {}});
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
    const QString status = form.LabelStatus->text();
    EXPECT_TRUE(status.contains(QStringLiteral("尚未设置")));
    // Every key the user must fill in, and where.
    for (const char* key : {"server", "account", "password", "recipient"})
        EXPECT_TRUE(status.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(status.contains(ReportSettingsFile()));
    ExpectShownWhole(form, form.LabelStatus);
    EXPECT_GT(form.height(), TFormBugreport::kClientHeight) << "grown for the message";
    EXPECT_GT(RedPixels(form.LabelStatus), 0);
    EXPECT_EQ(form.Memo->toPlainText(), QStringLiteral("建议"));
    EXPECT_FALSE(form.sending());
}

// Each kind of failure a real peer can cause: told in Chinese with what to
// do, libcurl's own words kept on the details line and as the tooltip.
TEST(BugreportFailures, AreToldInChineseWithTheDetailKept) {
    const QString rejected = QStringLiteral("nobody@lanmo.example");
    struct Case {
        const char* name;
        std::function<quint16()> peer; // starts the peer, returns its port
        QString recipient;
        QString told;   // in the message
        QString detail; // in the details line
    };
    std::unique_ptr<SmtpSink> sink;
    std::unique_ptr<RawPeer> raw;
    const Case cases[] = {
        {"nothing listens", [] { return ClosedPort(); }, kRecipient,
         QStringLiteral("无法连接到邮件服务器 127.0.0.1:"), QStringLiteral("curl 7")},
        {"the server refuses at once",
         [&] {
             raw = std::make_unique<RawPeer>("554 5.3.2 no service here\r\n");
             return raw->port();
         },
         kRecipient, QStringLiteral("拒绝了这封邮件"), QStringLiteral("554")},
        {"wrong password",
         [&] {
             sink = std::make_unique<SmtpSink>(SmtpSink::Options{false, kAccount, "other", {}});
             return sink->port();
         },
         kRecipient, QStringLiteral("拒绝登录"), QStringLiteral("curl 67")},
        {"certificate nobody vouches for",
         [&] {
             sink = std::make_unique<SmtpSink>(SmtpSink::Options{true, {}, {}, {}});
             return sink->port();
         },
         kRecipient, QStringLiteral("安全连接"), QStringLiteral("certificate")},
        {"unknown recipient",
         [&] {
             sink = std::make_unique<SmtpSink>(SmtpSink::Options{false, {}, {}, rejected});
             return sink->port();
         },
         rejected, QStringLiteral("不接受收件人 ") + rejected, QStringLiteral("RCPT")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const quint16 port = c.peer();
        ASSERT_NE(port, 0);
        TFormBugreport form(ReportSettings{QStringLiteral("smtp://127.0.0.1:%1").arg(port),
                                           kAccount, kPassword, c.recipient},
                            nullptr);
        form.show();
        QSignalSpy finished(&form, &TFormBugreport::reportFinished);
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return finished.count() > 0; }, 45000));
        const QString message = finished.first().first().toString();
        EXPECT_TRUE(message.contains(c.told)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("请"))) << "says what the user can do";
        EXPECT_EQ(form.LabelStatus->text(), message);
        EXPECT_TRUE(form.LabelDetails->text().contains(c.detail, Qt::CaseInsensitive))
            << form.LabelDetails->text().toStdString();
        EXPECT_FALSE(message.contains(form.LabelStatus->toolTip()));
        EXPECT_TRUE(form.LabelDetails->text().contains(form.LabelStatus->toolTip()));
        EXPECT_FALSE(message.contains(kPassword));
        EXPECT_FALSE(form.LabelDetails->text().contains(kPassword));
        ExpectShownWhole(form, form.LabelStatus);
        ExpectShownWhole(form, form.LabelDetails);
        EXPECT_GT(RedPixels(form.LabelStatus), 0);
        EXPECT_TRUE(form.isVisible());
        if (sink) {
            EXPECT_TRUE(sink->messages().empty());
        }
        sink.reset();
        raw.reset();
    }
}

TEST(BugreportFailures, EveryClassHasItsOwnAdvice) {
    const ReportSettings settings{QStringLiteral("smtp://mail.lanmo.example:587"), kAccount,
                                  kPassword, kRecipient};
    // Failures no peer on this machine can cause quickly.
    const struct {
        int curlCode;
        const char* text;
        ReportFailureKind kind;
        const char16_t* told;
    } cases[] = {
        {CURLE_COULDNT_RESOLVE_HOST, "Could not resolve host: mail.lanmo.example",
         ReportFailureKind::HostNotFound, u"找不到邮件服务器 mail.lanmo.example:587"},
        {CURLE_OPERATION_TIMEDOUT, "Connection timed out after 30001 milliseconds",
         ReportFailureKind::TimedOut, u"长时间没有回应"},
        {CURLE_SEND_ERROR, "MAIL failed: 553", ReportFailureKind::SenderRejected, u"不接受发件人"},
        {CURLE_RECV_ERROR, "Connection died, tried 5 times before giving up",
         ReportFailureKind::ConnectionLost, u"连接中断"},
        {CURLE_UNSUPPORTED_PROTOCOL, "Protocol \"ftp\" not supported",
         ReportFailureKind::BadServerAddress, u"无法使用"},
    };
    QStringList messages;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ReportFailureKind kind = ClassifyCurlFailure(c.curlCode, QString::fromLatin1(c.text));
        EXPECT_EQ(kind, c.kind);
        const QString message = FailureMessage({kind, QString::fromLatin1(c.text)}, settings, {});
        EXPECT_TRUE(message.contains(QString::fromUtf16(c.told))) << message.toStdString();
        EXPECT_FALSE(message.contains(QString::fromLatin1(c.text)));
        messages << message;
    }
    messages.removeDuplicates();
    EXPECT_EQ(messages.size(), static_cast<int>(std::size(cases)));
}

TEST(BugreportStatus, SendingIsNotShownAsAnError) {
    RawPeer silent{QByteArray()};
    TFormBugreport form(ReportSettings{QStringLiteral("smtp://127.0.0.1:%1").arg(silent.port()),
                                       kAccount, kPassword, kRecipient},
                        nullptr);
    form.show();
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
    ASSERT_TRUE(form.sending());
    EXPECT_EQ(form.LabelStatus->text(), QStringLiteral("正在发送…"));
    ExpectShownWhole(form, form.LabelStatus);
    EXPECT_FALSE(form.LabelDetails->isVisible());
    EXPECT_EQ(RedPixels(form.LabelStatus), 0);
    // A dark, legible colour all the same.
    EXPECT_GT(form.LabelStatus->grab().toImage().pixelColor(0, 0).lightness(), 0);
}

TEST_F(Bugreport, TheChosenPictureIsNamedAndCanBeRemoved) {
    settings.writeReport(QStringLiteral("smtp://127.0.0.1:%1").arg(sink.port()));
    TFormBugreport form;
    form.show();
    EXPECT_FALSE(form.PanelPicture->isVisible());
    const QString picture = WritePicture(pictures, "屏幕截图 1.png", Qt::red);
    form.setPictureChooser(Answers({picture}));
    QTest::mouseClick(form.ButtonHelp, Qt::LeftButton);
    ASSERT_TRUE(form.PanelPicture->isVisible());
    EXPECT_TRUE(form.LabelPicture->text().contains(QStringLiteral("屏幕截图 1.png")));
    EXPECT_EQ(form.LabelPicture->toolTip(), picture);
    EXPECT_EQ(form.ButtonRemovePicture->text(), QStringLiteral("移除"));
    EXPECT_TRUE(form.rect().contains(form.PanelPicture->geometry()));
    EXPECT_GE(form.Memo->height(), TFormBugreport::kMemoHeight);

    QTest::mouseClick(form.ButtonRemovePicture, Qt::LeftButton);
    EXPECT_TRUE(form.pic().isEmpty());
    EXPECT_FALSE(form.PanelPicture->isVisible());
    EXPECT_EQ(form.height(), TFormBugreport::kClientHeight);
    EXPECT_TRUE(form.isVisible()) << "removing keeps the dialog open";

    EXPECT_EQ(Submit(form), QString());
    const auto mails = sink.messages();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails.front()["attachments"].toArray().isEmpty());
}

TEST_F(Bugreport, ALongPictureNameIsShortenedNotCut) {
    TFormBugreport form;
    form.show();
    const QString picture =
        WritePicture(pictures, QStringLiteral("很长的名字").repeated(20) + "-end.png", Qt::red);
    form.setPictureChooser(Answers({picture}));
    QTest::mouseClick(form.ButtonHelp, Qt::LeftButton);
    const QLabel* name = form.LabelPicture;
    EXPECT_TRUE(name->text().endsWith(QStringLiteral("-end.png")));
    EXPECT_LE(name->sizeHint().width(), name->width());
    EXPECT_LE(name->geometry().right(), form.ButtonRemovePicture->geometry().left());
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
