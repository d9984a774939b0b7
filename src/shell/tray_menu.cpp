#include "shell/tray_menu.h"

#include "shell/image_list.h"
#include "shell/panel_size.h"

#include <QActionGroup>
#include <QMenu>
#include <QSystemTrayIcon>

namespace lanmo::shell {
namespace {

QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QIcon& icon,
                 const std::function<void()>& command) {
    QAction* action = menu->addAction(icon, caption);
    action->setObjectName(QString::fromLatin1(name));
    if (command)
        QObject::connect(action, &QAction::triggered, menu, [command] { command(); });
    return action;
}

} // namespace

TrayMenu::TrayMenu(const ImageList16& images, Commands commands, int currentSize, QObject* parent)
    : QObject(parent), commands_(std::move(commands)), menu_(std::make_unique<QMenu>()) {
    menu_->setObjectName(QStringLiteral("PopupMenuTrayIconIME"));
    addItem(menu_.get(), "mTrayShowMainForm", QStringLiteral("显示主窗口"),
            images.icon(ImageList16::kProgramIcon), commands_.showPanel);

    QMenu* about = menu_->addMenu(images.icon(ImageList16::kAbout), QStringLiteral("关于…"));
    about->setObjectName(QStringLiteral("N3"));
    about->menuAction()->setObjectName(QStringLiteral("N3"));
    addItem(about, "N4", QStringLiteral("使用帮助"), {}, commands_.openHelp);
    addItem(about, "mSoft_Upgrader", QStringLiteral("检查更新"), {}, commands_.checkUpdate);
    addItem(about, "mShowHomePage", QStringLiteral("软件首页"), {}, commands_.openHome);

    // For those who see poorly, or use a touch screen: the whole panel larger.
    QMenu* size = menu_->addMenu(QStringLiteral("大小"));
    size->menuAction()->setObjectName(QStringLiteral("mSize"));
    auto* sizes = new QActionGroup(size);
    for (const int percent : kPanelSizes) {
        const QByteArray name = "mSize" + QByteArray::number(percent);
        QAction* item = addItem(size, name.constData(), QStringLiteral("%1 %").arg(percent), {},
                                [this, percent] {
                                    if (commands_.resize)
                                        commands_.resize(percent);
                                });
        item->setCheckable(true);
        item->setChecked(percent == currentSize);
        sizes->addAction(item);
    }

    addItem(menu_.get(), "mBugreport", QStringLiteral("问题建议"), {}, commands_.bugReport);
    menu_->addSeparator()->setObjectName(QStringLiteral("MenuItem1"));
    addItem(menu_.get(), "mTrayExit", QStringLiteral("退出"), images.icon(ImageList16::kExit),
            commands_.exit);

    tray_ = new QSystemTrayIcon(images.icon(ImageList16::kProgramIcon), this);
    tray_->setObjectName(QStringLiteral("TrayIconIME"));
    tray_->setContextMenu(menu_.get());
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger && commands_.showPanel)
            commands_.showPanel();
    });
    tray_->show();
}

TrayMenu::~TrayMenu() {
    tray_->hide();
}

void TrayMenu::PopupAt(QPoint globalPosition) {
    menu_->popup(globalPosition);
}

void TrayMenu::SetUpdateCheckRunning(bool running) {
    QAction* check = item("mSoft_Upgrader");
    check->setText(running ? QStringLiteral("正在检查更新…") : QStringLiteral("检查更新"));
    check->setEnabled(!running);
}

QAction* TrayMenu::item(const char* name) const {
    return menu_->findChild<QAction*>(QString::fromLatin1(name), Qt::FindChildrenRecursively);
}

} // namespace lanmo::shell
