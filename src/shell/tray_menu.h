#pragma once

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace lanmo::shell {

class ImageList16;

// TrayIconIME with PopupMenuTrayIconIME: the program's commands. The panel
// opens the very same menu, so that its items exist on desktops without a
// tray too.
class TrayMenu : public QObject {
    Q_OBJECT

public:
    struct Commands {
        std::function<void()> showPanel;         // left click, "显示主窗口"
        std::function<void()> openHelp;          // "使用帮助"
        std::function<void()> checkUpdate;       // "检查更新"
        std::function<void()> openHome;          // "软件首页"
        std::function<void()> bugReport;         // "问题建议"
        std::function<void()> exit;              // "退出"
        std::function<void(int percent)> resize; // "大小": 100 %, 125 %, …
    };

    // currentSize: the panel's size in percent, checked under "大小".
    TrayMenu(const ImageList16& images, Commands commands, int currentSize,
             QObject* parent = nullptr);
    ~TrayMenu() override;

    QMenu* PopupMenuTrayIconIME() const { return menu_.get(); }
    QSystemTrayIcon* TrayIconIME() const { return tray_; }
    QAction* item(const char* name) const;

    // The menu at a point of the screen, as the panel's head opens it.
    void PopupAt(QPoint globalPosition);
    // "检查更新" reads "正在检查更新…" and is disabled while a check runs.
    void SetUpdateCheckRunning(bool running);

private:
    Commands commands_;
    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon* tray_ = nullptr;
};

} // namespace lanmo::shell
