#pragma once

#include "dictionary/load_dictionary.h"
#include "shell/data_module_ime.h"

#include <QString>

#include <functional>
#include <memory>

namespace lanmo::endpoint {
class TDataModuleHTTPServer;
}
namespace lanmo::panel {
class TIMEForm;
}
namespace lanmo::platform {
class SystemServices;
class TextOutput;
class TextRoute;
} // namespace lanmo::platform

namespace lanmo::shell {

// What the desktop and the build supply to the application.
struct ApplicationParts {
    std::unique_ptr<platform::SystemServices> system;
    // How text reaches other programs.
    std::unique_ptr<platform::TextRoute> textRoute;
    dictionary::PackageSource package;
    // The standard error box: an error that escapes a creation handler is
    // shown here and the program goes on.
    std::function<void(const QString&)> reportError;
    Trace trace;
};

// Owns the three top-level objects, creates them in order and destroys them
// in reverse: the panel, then the application module (tables freed), then
// the endpoint (listener stopped).
class Application {
public:
    explicit Application(ApplicationParts parts);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates the endpoint module, the application module and the panel.
    void Build();

    endpoint::TDataModuleHTTPServer* DataModuleHTTPServer() const { return httpServer_.get(); }
    TDataModuleIME* DataModuleIME() const { return module_.get(); }
    panel::TIMEForm* IMEForm() const { return form_.get(); }
    // The run ended to start again (the panel's size changed).
    bool StartAgainRequested() const { return startAgain_; }

private:
    void report(const std::exception& error) const;

    ApplicationParts parts_;
    std::unique_ptr<endpoint::TDataModuleHTTPServer> httpServer_;
    std::unique_ptr<TDataModuleIME> module_;
    std::unique_ptr<platform::TextOutput> output_;
    std::unique_ptr<panel::TIMEForm> form_;
    bool startAgain_ = false;
};

} // namespace lanmo::shell
