// Puts the feedback windows on a real X display for the end-to-end test:
//   feedback_showcase alert   two notices, held open as if hovered
//   feedback_showcase report  the problem-report dialog with some text and a
//                             picture, "提交" pressed without an account
//   feedback_showcase failure the same with an account whose server does
//                             not listen: the failure and its details
//   feedback_showcase single  one notice left to itself; prints its frame as
//                             "shown X Y W H" and "closed" once it is gone
// Prints "shown" once everything is fully up; quits when stdin closes.
#include "feedback/form_alert.h"
#include "feedback/form_bugreport.h"
#include "feedback/show_alert.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QPointer>
#include <QSocketNotifier>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

using lanmo::feedback::TFormAlert;

bool AllAlertsShown() {
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* alert = qobject_cast<TFormAlert*>(widget)) {
            if (alert->phase() != TFormAlert::Phase::Shown)
                return false;
            ++shown;
        }
    }
    return shown > 0;
}

void HoldAlerts() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* alert = qobject_cast<TFormAlert*>(widget)) {
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(alert, &enter);
        }
    }
}

void SayShown() {
    std::printf("shown\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("alert");

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char byte;
        if (::read(STDIN_FILENO, &byte, 1) <= 0) {
            input.setEnabled(false);
            QApplication::quit();
        }
    });

    std::unique_ptr<lanmo::feedback::TFormBugreport> report;
    QTemporaryFile picture(QDir::tempPath() + QStringLiteral("/截图-XXXXXX.png"));
    QTimer poll;
    QPointer<TFormAlert> single;
    if (mode == QLatin1String("single")) {
        lanmo::feedback::ShowAlert(QStringLiteral("指针停在上面时，这条提示不会消失。"),
                                   lanmo::feedback::AlertKind::Information, QString(), QString());
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* alert = qobject_cast<TFormAlert*>(widget))
                single = alert;
        }
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, &app, [&poll, &single, said = false]() mutable {
            if (single.isNull()) {
                std::printf("closed\n");
                std::fflush(stdout);
                poll.stop();
            } else if (!said && single->phase() == TFormAlert::Phase::Shown) {
                said = true;
                const QRect frame = single->frameGeometry();
                std::printf("shown %d %d %d %d\n", frame.x(), frame.y(), frame.width(),
                            frame.height());
                std::fflush(stdout);
            }
        });
        poll.start();
    } else if (mode == QLatin1String("report") || mode == QLatin1String("failure")) {
        std::optional<lanmo::feedback::ReportSettings> settings;
        if (mode == QLatin1String("failure"))
            settings = lanmo::feedback::ReportSettings{
                QStringLiteral("smtp://127.0.0.1:9"), QStringLiteral("reports@lanmo.example"),
                QStringLiteral("pw"), QStringLiteral("makers@lanmo.example")};
        report = std::make_unique<lanmo::feedback::TFormBugreport>(settings, nullptr);
        report->Memo->setPlainText(QStringLiteral("切换到手写模式后，第一笔有时不显示。\n"
                                                  "系统：Debian 12，屏幕 1920×1080。"));
        picture.open();
        QImage shot(64, 48, QImage::Format_RGB32);
        shot.fill(Qt::darkCyan);
        shot.save(picture.fileName(), "PNG");
        report->setPictureChooser([&picture](QWidget*) { return picture.fileName(); });
        report->show();
        report->RzDialogButtonsBugreportClickHelp();
        QObject::connect(report.get(), &lanmo::feedback::TFormBugreport::reportFinished, &app,
                         [&app] { QTimer::singleShot(500, &app, SayShown); });
        report->RzDialogButtonsBugreportClickOk();
        if (!settings)
            QTimer::singleShot(800, &app, SayShown);
    } else {
        lanmo::feedback::ShowAlert(
            QStringLiteral("没有发现新的版本，\r\n您目前使用的已经是最新版本。"),
            lanmo::feedback::AlertKind::Information, QString(), QString());
        lanmo::feedback::ShowAlert(QStringLiteral("无法连接更新服务器，请检查网络连接后再试。"
                                                  "这条提示比较长，用来看换行后的高度。"),
                                   lanmo::feedback::AlertKind::Warning, QStringLiteral("检查更新"),
                                   QString());
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, &app, [&poll] {
            if (AllAlertsShown()) {
                poll.stop();
                HoldAlerts();
                QTimer::singleShot(300, SayShown); // let the window manager draw the frames
            }
        });
        poll.start();
    }
    return app.exec();
}
