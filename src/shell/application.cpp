#include "shell/application.h"

#include "build_config.h"
#include "endpoint/http_server_module.h"
#include "feedback/window_placement.h"
#include "panel/ime_form.h"
#include "platform/system_services.h"
#include "platform/text_output.h"
#include "platform/text_route.h"

#include <QCoreApplication>

namespace lanmo::shell {

Application::Application(ApplicationParts parts) : parts_(std::move(parts)) {}

Application::~Application() {
    form_.reset();
    output_.reset();
    if (parts_.trace && module_)
        parts_.trace("IMEForm destroyed");
    module_.reset();
    httpServer_.reset();
    if (parts_.trace)
        parts_.trace("DataModuleHTTPServer destroyed");
}

void Application::report(const std::exception& error) const {
    if (parts_.reportError)
        parts_.reportError(QString::fromStdString(error.what()));
}

void Application::Build() {
    httpServer_ = std::make_unique<endpoint::TDataModuleHTTPServer>(parts_.system.get());
    if (parts_.trace)
        parts_.trace("DataModuleHTTPServer created");

    module_ = std::make_unique<TDataModuleIME>(*httpServer_, *parts_.system, parts_.trace);
    try {
        module_->DataModuleCreate();
    } catch (const std::exception& e) {
        report(e);
    }

    output_ = std::make_unique<platform::TextOutput>(*parts_.textRoute);
    form_ = std::make_unique<panel::TIMEForm>(module_->tables(), module_->loadState(),
                                              parts_.package, *output_);
    panel::TIMEForm* form = form_.get();
    module_->setPanelCommands({[form] { form->ShowPanelTopmost(); },
                               [form] {
                                   // Closing the main window ends the program.
                                   form->close();
                                   QCoreApplication::quit();
                               },
                               [this, form] {
                                   startAgain_ = true;
                                   form->close();
                                   QCoreApplication::quit();
                               }});
    feedback::SetPanelWindow(form);
    QObject::connect(form, &panel::TIMEForm::menuRequested, form,
                     [module = module_.get()](QPoint at) { module->PopupMenuAt(at); });
    QObject::connect(form, &panel::TIMEForm::helpRequested, form,
                     [module = module_.get()] { module->OpenHelp(); });
    QObject::connect(form, &panel::TIMEForm::searchRequested, form, [module = module_.get()] {
        module->OpenInShell(QString::fromUtf8(config::kSearchSiteUrl));
    });
    if (parts_.trace)
        parts_.trace("IMEForm created");
    try {
        form_->FormCreate();
    } catch (const std::exception& e) {
        report(e);
    }
    if (parts_.trace)
        parts_.trace(module_->loadState() == dictionary::LoadState::Loaded
                         ? "dictionary loaded"
                         : "dictionary not loaded");
}

} // namespace lanmo::shell
