#include "shell/data_module_ime.h"

#include "build_config.h"
#include "endpoint/http_server_module.h"
#include "feedback/form_bugreport.h"
#include "feedback/show_alert.h"
#include "feedback/window_placement.h"
#include "platform/current_thread.h"
#include "platform/system_services.h"
#include "shell/help_page.h"
#include "shell/image_list.h"
#include "shell/panel_size.h"
#include "shell/tray_menu.h"
#include "shell/update_check.h"

#include <QMessageBox>
#include <QSystemTrayIcon>

#include <exception>
#include <stdexcept>

namespace lanmo::shell {

TDataModuleIME::TDataModuleIME(endpoint::TDataModuleHTTPServer& httpServer,
                               platform::SystemServices& system, Trace trace,
                               const QString& updateInfoUrl)
    : httpServer_(httpServer), system_(system), trace_(std::move(trace)),
      images_(std::make_unique<ImageList16>()) {
    tray_ = std::make_unique<TrayMenu>(*images_,
                                       TrayMenu::Commands{
                                           [this] { TrayIconIMEClick(); },
                                           [this] { OpenHelp(); },
                                           [this] { mSoft_UpgraderClick(); },
                                           [this] { mShowHomePageClick(); },
                                           [this] { mBugreportClick(); },
                                           [this] { mTrayExitClick(); },
                                           [this](int p) { ResizePanel(p); },
                                       },
                                       StoredPanelSize());
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        feedback::ShowAlert(NoTrayMessage(), feedback::AlertKind::Information, QString(),
                            QString());
    upgrader_ = std::make_unique<UpdateCheck>(
        updateInfoUrl.isEmpty()
            ? QString::fromUtf8(config::kUpdateServer) + QString::fromLatin1(kInfoFilePath)
            : updateInfoUrl,
        UpdateCheck::Handlers{
            [](const UpdateInfo& info) {
                // Beside the panel and above it, not under it.
                QMessageBox box(QMessageBox::Question, QStringLiteral("岚墨输入法"),
                                QStringLiteral("发现新的版本（%1）。\n是否打开下载页面？")
                                    .arg(info.date.toString(QStringLiteral("yyyy-MM-dd"))),
                                QMessageBox::Yes | QMessageBox::No, feedback::PanelWindow());
                feedback::KeepBesidePanel(&box);
                return box.exec() == QMessageBox::Yes;
            },
            [this](const QString& url) { OpenInShell(url); },
            [](const QString& message, bool failed) {
                feedback::ShowAlert(message,
                                    failed ? feedback::AlertKind::Warning
                                           : feedback::AlertKind::Information,
                                    QString(), QString());
            },
            [] {
                feedback::ShowAlert(UpdateCheck::StillCheckingMessage(),
                                    feedback::AlertKind::Information, QString(), QString());
            },
        });
    QObject::connect(upgrader_.get(), &UpdateCheck::runningChanged, tray_.get(),
                     [tray = tray_.get()](bool running) { tray->SetUpdateCheckRunning(running); });
    if (trace_)
        trace_("DataModuleIME created");
}

TDataModuleIME::~TDataModuleIME() {
    DataModuleDestroy();
    upgrader_.reset();
    tray_.reset(); // the icon leaves the tray with the module
    if (trace_)
        trace_("DataModuleIME destroyed");
}

void TDataModuleIME::DataModuleCreate() {
    system_.RaiseProcessPriority();
    uiThreadId_ = platform::CurrentThreadId();

    // The steps after a failed one still run: the panel needs the tables.
    std::exception_ptr failure;
    try {
        system_.RegisterUrlProtocol("tova", {});
        if (trace_)
            trace_("RegisterUrlProtocol tova");
    } catch (...) {
        failure = std::current_exception();
    }
    if (!httpServer_.Server_Active(kEndpointPort) && !failure)
        failure = std::make_exception_ptr(std::runtime_error(
            "The local presence service could not start: " + httpServer_.errorText()));
    if (trace_)
        trace_("Server_Active");

    loadState_ = dictionary::LoadState::NotLoaded;
    tables_.create();
    if (trace_)
        trace_("tables created");
    if (failure)
        std::rethrow_exception(failure);
}

void TDataModuleIME::OpenInShell(const QString& target) {
    system_.OpenInShell(target.toStdString());
}

void TDataModuleIME::OpenHelp() {
    OpenInShell(ExtractResourceToTemp(QStringLiteral("help"), QStringLiteral("htm"), false));
}

void TDataModuleIME::TrayIconIMEClick() {
    if (panel_.ShowPanelTopmost)
        panel_.ShowPanelTopmost();
}

void TDataModuleIME::mSoft_UpgraderClick() {
    upgrader_->Start();
}

void TDataModuleIME::mShowHomePageClick() {
    OpenInShell(QString::fromUtf8(config::kHomePageUrl));
}

QString TDataModuleIME::NoTrayMessage() {
    return QStringLiteral("桌面没有系统托盘。托盘菜单的各项（显示主窗口、检查更新、问题建议、"
                          "退出等）可在面板的标题栏上单击右键打开。\r\n"
                          "面板隐藏后，再次启动岚墨输入法即可让它重新出现。");
}

void TDataModuleIME::PopupMenuAt(QPoint globalPosition) {
    tray_->PopupAt(globalPosition);
}

void TDataModuleIME::mBugreportClick() {
    // Transient for the panel, so it stays above it.
    feedback::TFormBugreport report(feedback::PanelWindow());
    report.exec();
}

void TDataModuleIME::mTrayExitClick() {
    if (panel_.ClosePanel)
        panel_.ClosePanel();
}

void TDataModuleIME::ResizePanel(int percent) {
    if (percent == StoredPanelSize())
        return;
    if (!StorePanelSize(percent)) {
        feedback::ShowAlert(QStringLiteral("无法保存面板大小，面板保持原来的大小。"),
                            feedback::AlertKind::Warning, QString(), QString());
        return;
    }
    if (panel_.StartAgain)
        panel_.StartAgain();
}

void TDataModuleIME::DataModuleDestroy() {
    if (!tables_.created())
        return;
    tables_.free();
    if (trace_)
        trace_("tables freed");
}

} // namespace lanmo::shell
