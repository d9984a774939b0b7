#pragma once

// A web browser as a program to type into: a page with one focused text
// area that writes its text, a few characters escaped, into the page title,
// which the browser shows as its window title. Chromium stands for the browsers and
// Electron programs built on it; Firefox ESR for Gecko.

#include "targets.h"

#include <filesystem>
#include <memory>
#include <string>

namespace lanmo::e2e {

class BrowserTarget : public Target {
public:
    // kind: "chromium" or "firefox"; throws if it does not come up.
    BrowserTarget(const std::string& kind, XSession& session);
    ~BrowserTarget() override;

    static bool Installed(const std::string& kind);

    bool ReceivedLine(const std::string& expected) override;
    // The text area's text, as UTF-8.
    std::string Received() override;

private:
    XSession& session_;
    std::filesystem::path folder_;
    std::unique_ptr<ChildProcess> process_;
};

} // namespace lanmo::e2e
