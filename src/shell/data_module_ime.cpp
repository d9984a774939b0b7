#include "shell/data_module_ime.h"

#include "build_config.h"
#include "endpoint/http_server_module.h"
#include "feedback/form_bugreport.h"
#include "feedback/show_alert.h"
#include "platform/system_services.h"
#include "shell/help_page.h"
#include "shell/image_list.h"
#include "shell/tray_menu.h"
#include "shell/update_check.h"

#include <QMessageBox>
#include <QSystemTrayIcon>

#include <exception>
#include <stdexcept>

namespace lanmo::shell {

TDataModuleIME::TDataModuleIME(endpoint::TDataModuleHTTPServer& httpServer,
                               platform::SystemServices& system,
                               platform::WindowSystem& windowSystem, Trace trace)
    : httpServer_(httpServer), system_(system), windowSystem_(windowSystem),
      trace_(std::move(trace)), images_(std::make_unique<ImageList16>()) {
    tray_ = std::make_unique<TrayMenu>(*images_, TrayMenu::Commands{
                                                     [this] { TrayIconIMEClick(); },
                                                     [this] { OpenHelp(); },
                                                     [this] { mSoft_UpgraderClick(); },
                                                     [this] { mShowHomePageClick(); },
                                                     [this] { mBugreportClick(); },
                                                     [this] { mTrayExitClick(); },
                                                 });
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        feedback::ShowAlert(QStringLiteral("桌面没有系统托盘，岚墨输入法的托盘菜单无法显示；\r\n"
                                           "面板的关闭按钮只会把它隐藏。"),
                            feedback::AlertKind::Information, QString(), QString());
    upgrader_ = std::make_unique<UpdateCheck>(
        QString::fromUtf8(config::kUpdateServer) + QString::fromLatin1(kInfoFilePath),
        UpdateCheck::Handlers{
            [](const UpdateInfo& info) {
                return QMessageBox::question(
                           nullptr, QStringLiteral("岚墨输入法"),
                           QStringLiteral("发现新的版本（%1）。\n是否打开下载页面？")
                               .arg(info.date.toString(QStringLiteral("yyyy-MM-dd")))) ==
                       QMessageBox::Yes;
            },
            [this](const QString& url) { OpenInShell(url); },
            [](const QString& message, bool failed) {
                feedback::ShowAlert(message,
                                    failed ? feedback::AlertKind::Warning
                                           : feedback::AlertKind::Information,
                                    QString(), QString());
            },
        });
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
    uiThreadId_ = windowSystem_.GetCurrentThreadId();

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

    loadState_ = LoadState::NotLoaded;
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

void TDataModuleIME::mBugreportClick() {
    feedback::TFormBugreport report;
    report.exec();
}

void TDataModuleIME::mTrayExitClick() {
    if (panel_.ClosePanel)
        panel_.ClosePanel();
}

void TDataModuleIME::DataModuleDestroy() {
    if (!tables_.created())
        return;
    tables_.free();
    if (trace_)
        trace_("tables freed");
}

} // namespace lanmo::shell
