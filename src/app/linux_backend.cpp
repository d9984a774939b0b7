// The backend of Linux desktops: X11, and Wayland through XWayland for the
// panel's window with the compositor's own ways of typing.

#include "app/backend.h"
#include "app/typing_route.h"
#include "feedback/show_alert.h"
#include "platform/linux/linux_system_services.h"
#include "platform/x11/qt_focus_watch.h"
#include "platform/x11/x11_instance_transport.h"
#include "platform/x11/x11_panel_window_policy.h"
#include "platform/x11/x11_text_route.h"

#ifdef LANMO_HAVE_IBUS
#include "platform/ibus/engine_log.h"
#endif

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace lanmo::app {

namespace {

constexpr const char* kNoDisplay =
    "lanmo: the X display cannot be opened or lacks the XTEST extension\n";

QString NotTypedMessage(platform::x11::NotTyped why) {
    switch (why) {
    case platform::x11::NotTyped::NoFreeKeycode:
        return QStringLiteral("键盘映射中已没有空闲的键码，键盘布局之外的字符（如汉字、中文标点）"
                              "无法输入，这次也没有输入。其他程序释放键码或重新设置键盘布局"
                              "（如 setxkbmap）之后即可恢复。");
    case platform::x11::NotTyped::JavaPasteFailed:
        break;
    }
    return QStringLiteral("这段文字含有 Java 程序无法经按键接收的字符（基本多文种平面以外），"
                          "经剪贴板输入也未成功，因此没有输入，以免输入错字。");
}

} // namespace

void KeepEngineLog(bool asIBusEngine) {
#ifdef LANMO_HAVE_IBUS
    if (asIBusEngine)
        platform::ibus::KeepEngineLog();
#else
    (void)asIBusEngine;
#endif
}

std::optional<int> CheckDesktop() {
    // Qt aborts without a display; say so the program's way instead.
    if (const char* display = std::getenv("DISPLAY"); !display || !*display) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    return std::nullopt;
}

std::unique_ptr<shell::LanmoApplication> MakeApplication(int& argc, char** argv) {
    // The panel's window keeps off the focus only as an X window (XWayland's
    // on a Wayland desktop): a Wayland toplevel is focused by every click.
    // Programs the panel opens get the user's own choice back.
    const QByteArray userPlatform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "xcb");
    auto application = std::make_unique<shell::LanmoApplication>(argc, argv);
    if (userPlatform.isNull())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", userPlatform);
    return application;
}

std::optional<Backend> OpenBackend(platform::DescriptorWatch& watch, bool asIBusEngine) {
    // The IBus bus is dispatched on GLib's default main context, which only
    // Qt's GLib event dispatcher runs (QT_NO_GLIB turns it off).
    if (asIBusEngine && !QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib")) {
        std::fputs("lanmo: the IBus engine needs Qt's GLib event loop; unset QT_NO_GLIB\n", stderr);
        return std::nullopt;
    }
    std::string noRoute;
    auto route = ChooseTypingRoute(asIBusEngine, noRoute);
    if (!route) {
        std::fputs(noRoute.c_str(), stderr);
        return std::nullopt;
    }
    // A vanished X server ends the panel at once, whichever connection
    // notices first.
    platform::x11::EndProcessWhenServerIsLost();

    Backend backend;
    platform::x11::X11TextRoute* const x11 = route->x11;
    // What could not be typed is left out, never typed wrong; the user hears
    // of each reason once.
    if (x11) {
        x11->SetNotTypedNotice([](platform::x11::NotTyped why) {
            feedback::ShowAlert(NotTypedMessage(why), feedback::AlertKind::Warning, QString(),
                                QString());
        });
        // A click into the program that had the last one costs no question
        // to the server about the focus.
        x11->SetFocusWatch(std::make_unique<platform::x11::QtFocusWatch>());
        backend.adoptOwnWindow = [x11](platform::WindowHandle window) {
            x11->SetOwnWindows({static_cast<unsigned long>(window)});
        };
    }
    // An engine without its ibus-daemon ends, as IBus engines do: a
    // restarted daemon starts the engine again, and this process must not
    // hold the instance lock against it.
    if (route->followEngine)
        route->wayland->WatchConnection(watch, [] {
            std::fputs("lanmo: ibus-daemon closed the connection; the engine ends\n", stderr);
            QCoreApplication::quit();
        });
    // Without the compositor nothing can be typed any more, and it cannot
    // be reached again: KWin's connection for its input method was handed
    // over once, and a compositor that ended took its session with it.
    else if (route->wayland)
        route->wayland->WatchConnection(watch, [] {
            std::fputs("lanmo: the Wayland compositor closed the connection; typing has stopped\n",
                       stderr);
            feedback::ShowAlert(QStringLiteral("与 Wayland 混成器的连接已断开，岚墨输入法无法再向"
                                               "其他程序输入文字。请重新启动岚墨输入法。"),
                                feedback::AlertKind::Warning, QString(), QString());
        });
    backend.textRoute = std::move(route->text);
    backend.system = std::make_unique<platform::LinuxSystemServices>();
    // The panel's window keeps away from the keyboard focus under the
    // running window manager.
    backend.windowPolicy = std::make_shared<platform::x11::X11PanelWindowPolicy>(
        platform::x11::X11PanelWindowPolicy::ModeForServer());
    backend.makeInstanceTransport = [] { return platform::x11::MakeX11InstanceTransport(); };
    backend.logLine = std::move(route->logLine);
    backend.followEngine = std::move(route->followEngine);
    if (route->gnomeWithoutEngine)
        backend.notice = QStringLiteral(
            "GNOME 没有提供虚拟键盘，岚墨输入法现在只能向 X11 程序输入文字。要向所有程序输入，"
            "请打开 设置 → 键盘 → 输入源，点“+”，在“汉语（中国）”下添加“岚墨输入法”；"
            "之后用 Super+空格 切换到岚墨输入法即可。");
    else if (route->onlyX11Programs)
        backend.notice = QStringLiteral("这个 Wayland 桌面没有提供虚拟键盘，岚墨输入法只能向 X11 "
                                        "程序输入文字，原生 Wayland 程序收不到。");
    return backend;
}

} // namespace lanmo::app
