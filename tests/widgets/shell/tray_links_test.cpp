#include "build_config.h"
#include "endpoint/http_server_module.h"
#include "feedback/form_alert.h"
#include "panel/ime_form.h"
#include "platform/linux/linux_system_services.h"
#include "platform/simulated/simulated_window_system.h"
#include "shell/application.h"
#include "shell/data_module_ime.h"
#include "shell/help_page.h"
#include "shell/image_list.h"
#include "shell/qt_translations.h"
#include "shell/tray_menu.h"
#include "shell/update_check.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace lanmo;

namespace {

QStringList captions(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST(TrayMenu, ItemsInOrderWithTheirPictures) {
    shell::ImageList16 images;
    EXPECT_EQ(images.count(), 16);
    QStringList fired;
    auto record = [&](const char* what) { return [&fired, what] { fired << what; }; };
    shell::TrayMenu tray(images,
                         {record("show"), record("help"), record("update"), record("home"),
                          record("report"), record("exit"),
                          [&fired](int percent) { fired << QString::number(percent); }},
                         125);
    const QMenu* menu = tray.PopupMenuTrayIconIME();
    EXPECT_EQ(captions(menu),
              (QStringList{"显示主窗口", "关于…", "大小", "问题建议", "-", "退出"}));
    EXPECT_EQ(captions(menu->actions()[1]->menu()),
              (QStringList{"使用帮助", "检查更新", "软件首页"}));
    EXPECT_EQ(captions(menu->actions()[2]->menu()),
              (QStringList{"100 %", "125 %", "150 %", "200 %"}));
    EXPECT_TRUE(tray.item("mSize125")->isChecked());
    EXPECT_FALSE(menu->actions()[0]->icon().isNull());
    EXPECT_FALSE(menu->actions()[1]->icon().isNull());
    EXPECT_TRUE(menu->actions()[3]->icon().isNull());
    EXPECT_FALSE(menu->actions()[5]->icon().isNull());

    for (const char* item : {"mTrayShowMainForm", "N4", "mSoft_Upgrader", "mShowHomePage",
                             "mSize200", "mBugreport", "mTrayExit"}) {
        ASSERT_NE(tray.item(item), nullptr) << item;
        tray.item(item)->trigger();
    }
    EXPECT_EQ(fired, (QStringList{"show", "help", "update", "home", "200", "report", "exit"}));
    emit tray.TrayIconIME()->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(fired.last(), "show");
}

TEST(HelpPage, WrittenOnceToAPrivateFolder) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("private");
    QDir().mkpath(folder);
    const QString path = shell::ExtractResourceToTemp("help", "htm", false, folder);
    EXPECT_EQ(path, QDir(folder).filePath("help.htm"));
    QFile page(path);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains("笔画"));
    page.close();

    // A later click opens the file that is there.
    ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
    page.write("kept");
    page.close();
    EXPECT_EQ(shell::ExtractResourceToTemp("help", "htm", false, folder), path);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), "kept");
    page.close();
    EXPECT_THROW(shell::ExtractResourceToTemp("nothing", "htm", true, folder), std::runtime_error);

    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
    const QFileInfo own(shell::PrivateTempFolder());
    EXPECT_EQ(own.absoluteFilePath(), QDir(dir.path()).filePath("lanmo"));
    EXPECT_EQ(own.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                   QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}

int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

// A real HTTP server on 127.0.0.1 serving one information file.
class UpdateServer {
public:
    explicit UpdateServer(const QByteArray& info) {
        QDir(root.path()).mkpath("soft/im/download");
        QFile f(root.filePath("soft/im/download/info.txt"));
        f.open(QIODevice::WriteOnly);
        f.write(info);
        f.close();
        port = freePort();
        server.start("python3", {"-m", "http.server", "--bind", "127.0.0.1", QString::number(port),
                                 "--directory", root.path()});
        server.waitForStarted();
        // Ready once it accepts a connection.
        for (int i = 0; i < 100; ++i) {
            const int s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(port));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool up = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            close(s);
            if (up)
                break;
            QTest::qWait(50);
        }
    }
    ~UpdateServer() {
        server.kill();
        server.waitForFinished();
    }
    QString url(const char* path = shell::kInfoFilePath) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path));
    }

    QTemporaryDir root;
    QProcess server;
    int port = 0;
};

struct Outcome {
    QStringList notices;
    QStringList asked;
    QStringList opened;
    bool failed = false;
};

Outcome check(const QString& url, bool answerYes = true, int clicks = 1) {
    Outcome out;
    shell::UpdateCheck upgrader(url, {
                                         [&](const shell::UpdateInfo& info) {
                                             out.asked << info.date.toString(Qt::ISODate);
                                             return answerYes;
                                         },
                                         [&](const QString& u) { out.opened << u; },
                                         [&](const QString& message, bool failed) {
                                             out.notices << message;
                                             out.failed = failed;
                                         },
                                         [] {},
                                     });
    QSignalSpy done(&upgrader, &shell::UpdateCheck::finished);
    for (int i = 0; i < clicks; ++i)
        upgrader.Start();
    EXPECT_TRUE(done.wait(20000));
    QTest::qWait(300); // a second check would end by now
    EXPECT_EQ(done.size(), 1);
    return out;
}

TEST(UpdateCheck, AgainstARealServer) {
    {
        UpdateServer older("date=01/15/2010\nurl=http://example.invalid/old\n");
        const Outcome o = check(older.url(), true, 2); // the second click is ignored
        EXPECT_EQ(o.notices, QStringList{shell::UpdateCheck::NoNewVersionMessage()});
        EXPECT_EQ(o.notices[0], "没有发现新的版本，\r\n您目前使用的已经是最新版本。");
        EXPECT_FALSE(o.failed);
        EXPECT_TRUE(o.asked.isEmpty());
    }
    {
        UpdateServer same("# same release\r\ndate=07/03/2012\r\n");
        EXPECT_EQ(check(same.url()).notices,
                  QStringList{shell::UpdateCheck::NoNewVersionMessage()});
    }
    {
        UpdateServer later("date=07/04/2012\nurl=http://127.0.0.1/lanmo.deb\n");
        Outcome o = check(later.url(), true);
        EXPECT_EQ(o.asked, QStringList{"2012-07-04"});
        EXPECT_EQ(o.opened, QStringList{"http://127.0.0.1/lanmo.deb"});
        o = check(later.url(), false);
        EXPECT_TRUE(o.opened.isEmpty());
        EXPECT_TRUE(o.notices.isEmpty());
    }
    {
        // A later date naming something that is not a web page is not opened.
        UpdateServer odd("date=01/01/2030\nurl=file:///etc/passwd\n");
        const Outcome o = check(odd.url());
        EXPECT_TRUE(o.opened.isEmpty());
        EXPECT_TRUE(o.failed);
    }
    {
        UpdateServer missing("date=01/01/2030\n");
        const Outcome o = check(missing.url("/soft/im/download/none.txt")); // 404
        EXPECT_TRUE(o.failed);
        EXPECT_EQ(o.notices.size(), 1);
    }
    const Outcome dead = check(QStringLiteral("http://127.0.0.1:%1/info.txt").arg(freePort()));
    EXPECT_TRUE(dead.failed);
}

TEST(UpdateInfo, DatesAreMonthDayYear) {
    EXPECT_EQ(shell::ParseVersionDate("07/03/2012"), QDate(2012, 7, 3));
    EXPECT_FALSE(shell::ParseVersionDate("13/03/2012").isValid());
    EXPECT_FALSE(shell::ParseVersionDate("2012-07-03").isValid());
    EXPECT_FALSE(shell::ParseUpdateInfo("url=http://a/\n").has_value());
}

TEST(DataModuleIME, LinksOpenThroughTheDesktop) {
    // A stand-in xdg-open that records what it was given.
    QTemporaryDir bin;
    const QString log = bin.filePath("opened.txt");
    QFile opener(bin.filePath("xdg-open"));
    opener.open(QIODevice::WriteOnly);
    opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(log).toUtf8());
    opener.close();
    opener.setPermissions(opener.permissions() | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + path);
    qputenv("XDG_RUNTIME_DIR", bin.path().toUtf8());

    endpoint::TDataModuleHTTPServer http;
    platform::LinuxSystemServicesOptions options;
    options.dataHome = std::filesystem::path(bin.filePath("data").toStdString());
    options.configHome = std::filesystem::path(bin.filePath("config").toStdString());
    platform::LinuxSystemServices system(options);
    shell::TDataModuleIME module(http, system);
    int shown = 0;
    module.setPanelCommands({[&] { ++shown; }, {}, {}});

    module.Tray()->item("mShowHomePage")->trigger();
    module.Tray()->item("N4")->trigger();
    module.Tray()->item("mTrayShowMainForm")->trigger();
    EXPECT_EQ(shown, 1);

    QStringList lines;
    for (int i = 0; i < 100 && lines.size() < 2; ++i) {
        QTest::qWait(50);
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    qputenv("PATH", path);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QString::fromUtf8(config::kHomePageUrl));
    EXPECT_EQ(lines[1], QDir(bin.path()).filePath("lanmo/help.htm"));
}

// Qt's own buttons speak the user's language where Qt has it, and the
// program's Chinese everywhere else.
TEST(QtTranslations, TheSystemsLanguageElseSimplifiedChinese) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    ASSERT_TRUE(QFile::exists(QDir(folder).filePath("qtbase_zh_CN.qm")))
        << "qt6-translations-l10n is missing";
    const struct {
        QStringList languages;
        const char* catalogue;
        const char16_t* yes;
    } cases[] = {
        {{"de-DE"}, "qtbase_de.qm", u"&Ja"},       {{"zh-TW"}, "qtbase_zh_TW.qm", u"是(&Y)"},
        {{"en-US"}, "qtbase_zh_CN.qm", u"是(&Y)"}, {{"C"}, "qtbase_zh_CN.qm", u"是(&Y)"},
        {{}, "qtbase_zh_CN.qm", u"是(&Y)"},        {{"en-GB", "fr-FR"}, "qtbase_fr.qm", u"&Oui"},
        {{"tlh"}, "qtbase_zh_CN.qm", u"是(&Y)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languages.join(',').toStdString());
        EXPECT_EQ(shell::InstallQtTranslations(*qApp, c.languages, folder), c.catalogue);
        // Dates in the file dialog follow the same language.
        EXPECT_TRUE(QString(c.catalogue).mid(7).startsWith(QLocale().name().left(2)))
            << QLocale().name().toStdString();
        QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf16(c.yes));
    }
    shell::InstallQtTranslations(*qApp, {}, QStringLiteral("/nonexistent"));
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "&Yes") << "the earlier catalogue was removed";
    QLocale::setDefault(QLocale::c());
}

QStringList OpenNotices() {
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* alert = qobject_cast<feedback::TFormAlert*>(widget); alert && alert->isVisible())
            texts << alert->Label1->text();
    }
    return texts;
}

// Against a server that takes the connection and never answers, the user
// sees the check under way in the menu and in a notice, and a second
// request is answered too.
TEST(UpdateCheck, AStalledCheckShowsThatItRuns) {
    QTcpServer stalled;
    ASSERT_TRUE(stalled.listen(QHostAddress::LocalHost, 0));
    QTemporaryDir home;
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    endpoint::TDataModuleHTTPServer http;
    platform::LinuxSystemServicesOptions options;
    options.dataHome = std::filesystem::path(home.filePath("data").toStdString());
    options.configHome = std::filesystem::path(home.filePath("config").toStdString());
    platform::LinuxSystemServices system(options);
    shell::TDataModuleIME module(
        http, system, {},
        QStringLiteral("http://127.0.0.1:%1/soft/im/download/info.txt").arg(stalled.serverPort()));
    QAction* item = module.Tray()->item("mSoft_Upgrader");
    for (QWidget* widget : QApplication::topLevelWidgets()) // the no-tray notice
        delete qobject_cast<feedback::TFormAlert*>(widget);

    item->trigger();
    EXPECT_EQ(item->text(), "正在检查更新…");
    EXPECT_FALSE(item->isEnabled());
    QTest::qWait(shell::UpdateCheck::kStillCheckingMs / 2);
    EXPECT_TRUE(OpenNotices().isEmpty()) << "a quick check stays quiet";
    ASSERT_TRUE(QTest::qWaitFor([] { return !OpenNotices().isEmpty(); }, 5000));
    EXPECT_EQ(OpenNotices(), QStringList{"正在检查更新，请稍候…\n检查结束后会告诉您结果。\n"});
    module.mSoft_UpgraderClick(); // asked again while it runs
    EXPECT_EQ(OpenNotices().size(), 2);

    // The server gives up: the item is back, and the failure is told.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stalled.hasPendingConnections(); }, 5000));
    delete stalled.nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->isEnabled(); }, 20000));
    EXPECT_EQ(item->text(), "检查更新");
    const QStringList notices = OpenNotices();
    EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [](const QString& text) {
        return text.startsWith("检查更新失败");
    })) << notices.join('|').toStdString();
    for (QWidget* widget : QApplication::topLevelWidgets())
        delete qobject_cast<feedback::TFormAlert*>(widget);
}

// The panel's head opens the tray's own menu on a right click that does not
// move; a right drag still only moves the panel.
TEST(PanelMenu, ARightClickOnTheHeadOpensTheTrayMenu) {
    QTemporaryDir home;
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    platform::LinuxSystemServicesOptions options;
    options.dataHome = std::filesystem::path(home.filePath("data").toStdString());
    options.configHome = std::filesystem::path(home.filePath("config").toStdString());
    shell::ApplicationParts parts;
    parts.system = std::make_unique<platform::LinuxSystemServices>(options);
    parts.textRoute = std::make_unique<platform::simulated::SimulatedWindowSystem>(3);
    parts.package = {home.filePath("none.7z"), QStringLiteral("pw"), {}};
    parts.reportError = [](const QString&) {};
    shell::Application app(std::move(parts));
    app.Build();
    panel::TIMEForm* form = app.IMEForm();
    form->show();
    QMenu* menu = app.DataModuleIME()->Tray()->PopupMenuTrayIconIME();

    for (QWidget* surface : {form->PanelHead(), static_cast<QWidget*>(form->ButtonLogo())}) {
        SCOPED_TRACE(surface->objectName().toStdString());
        const QPoint at = surface == form->PanelHead() ? QPoint(150, 10) : QPoint(30, 10);
        QTest::mousePress(surface, Qt::RightButton, {}, at);
        QTest::mouseRelease(surface, Qt::RightButton, {}, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
        EXPECT_LE((menu->pos() - surface->mapToGlobal(at)).manhattanLength(), 2);
        menu->hide();

        const QPoint before = form->pos();
        QTest::mousePress(surface, Qt::RightButton, {}, at);
        QTest::mouseMove(surface, at + QPoint(30, 20));
        QTest::mouseRelease(surface, Qt::RightButton, {}, at + QPoint(30, 20));
        QTest::qWait(100);
        EXPECT_FALSE(menu->isVisible()) << "a drag opens no menu";
        EXPECT_EQ(form->pos(), before + QPoint(30, 20));
        form->move(before);
    }
    // Its 退出 closes the panel.
    menu->popup(QPoint(10, 10));
    app.DataModuleIME()->Tray()->item("mTrayExit")->trigger();
    EXPECT_FALSE(form->isVisible());
}

} // namespace
