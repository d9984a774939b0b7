// Start-up and shutdown of the panel, in their fixed order.

#include "app/command_line.h"
#include "app/typing_route.h"
#include "build_config.h"
#include "feedback/show_alert.h"
#include "panel/ime_form.h"
#include "platform/instance_guard.h"
#include "platform/linux/linux_system_services.h"
#include "platform/x11/x11_instance_transport.h"
#include "platform/x11/x11_panel_window_policy.h"
#include "platform/x11/x11_window_system.h"
#include "shell/application.h"
#include "shell/error_box.h"

#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    using namespace lanmo;

    // Asked from a terminal, perhaps without a display: answered before Qt.
    if (const auto status = app::AnswerFromCommandLine(argc, argv, stdout))
        return *status;
    // Qt aborts without a display; say so the program's way instead.
    constexpr const char* kNoDisplay =
        "lanmo: the X display cannot be opened or lacks the XTEST extension\n";
    if (const char* display = std::getenv("DISPLAY"); !display || !*display) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }

    // 1. The libraries and the application object. The handwriting pad needs
    // every pointer sample: Qt would otherwise merge the moves that pile up
    // while the panel is busy, and the ink would jump.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    // The panel's window keeps off the focus only as an X window (XWayland's
    // on a Wayland desktop): a Wayland toplevel is focused by every click.
    // Programs the panel opens get the user's own choice back.
    const QByteArray userPlatform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "xcb");
    shell::LanmoApplication qapp(argc, argv);
    if (userPlatform.isNull())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", userPlatform);

    auto route = app::ChooseTypingRoute();
    if (!route) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    std::fprintf(stderr, "%s\n", route->logLine.c_str());
    platform::x11::X11WindowSystem* const x11 = route->x11;
    // A vanished X server ends the panel at once, whichever connection
    // notices first.
    platform::x11::EndProcessWhenServerIsLost();
    // A text that could not be typed whole is dropped, never typed wrong;
    // the user hears of it once.
    if (x11)
        x11->SetNotDeliveredNotice([] {
            feedback::ShowAlert(
                QStringLiteral("这段文字含有 Java 程序无法经按键接收的字符（基本多文种平面以外），"
                               "经剪贴板输入也未成功，因此没有输入，以免输入错字。"),
                feedback::AlertKind::Warning, QString(), QString());
        });

    shell::ApplicationParts parts;
    parts.windowSystem = std::move(route->windows);
    parts.system = std::make_unique<platform::LinuxSystemServices>();
    parts.package.password = QString::fromUtf8(config::kPackagePassword);
    parts.reportError = shell::ShowErrorBox;
    shell::Application app(std::move(parts));

    // 3. The single-instance guard, last of the initialisations; it is torn
    // down first, being declared after the application.
    platform::InstanceGuard guard(platform::x11::MakeX11InstanceTransport());
    if (!guard.acquire()) {
        // 5. Another panel runs: it shows itself, and nothing is built here.
        guard.askRunningToShow();
        return 0;
    }

    // The panel's window keeps away from the keyboard focus under the
    // running window manager.
    panel::SetPanelWindowPolicy(std::make_shared<platform::x11::X11PanelWindowPolicy>(
        platform::x11::X11PanelWindowPolicy::ModeForServer()));
    // 6.–8. The endpoint module, the application module, the panel.
    app.Build();
    // The panel's own windows never become the target of its output.
    if (x11)
        x11->SetOwnWindows({static_cast<unsigned long>(app.IMEForm()->winId())});

    std::unique_ptr<QSocketNotifier> instanceMessages;
    if (guard.fd() >= 0) {
        instanceMessages = std::make_unique<QSocketNotifier>(guard.fd(), QSocketNotifier::Read);
        QObject::connect(instanceMessages.get(), &QSocketNotifier::activated,
                         [&guard] { guard.dispatch(); });
    }
    guard.onShowRequested = [&app] { app.IMEForm()->ShowPanelTopmost(); };
    guard.dispatch();

    // 9. The message loop, with the panel shown.
    app.IMEForm()->show();
    if (route->onlyX11Programs)
        feedback::ShowAlert(
            QStringLiteral("这个 Wayland 桌面没有提供虚拟键盘，岚墨输入法只能向 X11 "
                           "程序输入文字，原生 Wayland 程序收不到。"),
            feedback::AlertKind::Warning, QString(), QString());
    return qapp.exec();
}
