#pragma once

// The desktop operations on a freedesktop.org (XDG) Linux desktop.

#include "platform/system_services.h"

#include <optional>

namespace lanmo::platform {

struct LinuxSystemServicesOptions {
    std::string applicationId = "lanmo";    // prefix of the desktop entry's file name
    std::string displayName = "岚墨输入法"; // Name= of the desktop entry
    // Default to $XDG_DATA_HOME and $XDG_CONFIG_HOME (or their fallbacks).
    std::optional<std::filesystem::path> dataHome;
    std::optional<std::filesystem::path> configHome;
    // Defaults to $XDG_DATA_DIRS (or its fallback): where the desktop looks
    // for installed desktop entries.
    std::optional<std::string> dataDirs;
};

class LinuxSystemServices : public SystemServices {
public:
    explicit LinuxSystemServices(LinuxSystemServicesOptions options = {});

    // Writes <data home>/applications/<id>-<scheme>-handler.desktop and makes
    // it the default for x-scheme-handler/<scheme> in <config home>/mimeapps.list.
    // Both files are replaced atomically; other entries of the list are kept.
    // An executable path that xdg-open or GLib cannot run from Exec (see
    // IsPlainExecPath) is written as HandlerLinkPath(), a symbolic link to it.
    // An installed program whose own entry handles the scheme
    // (InstalledEntryHandles) writes nothing and takes these away instead.
    void RegisterUrlProtocol(std::string_view scheme,
                             const std::filesystem::path& executablePath) override;
    void RaiseProcessPriority() override;
    void AddFirewallException(const std::filesystem::path&) override {} // no system firewall API
    void OpenInShell(std::string_view target) override;
    std::filesystem::path OwnExecutablePath() override;

    std::filesystem::path DesktopEntryPath(std::string_view scheme) const;
    std::filesystem::path MimeappsPath() const;
    std::filesystem::path HandlerLinkPath() const;
    // Whether executable lies in PREFIX/bin, PREFIX/share is a data folder
    // of the desktop, and PREFIX/share/applications/<id>.desktop handles the
    // scheme: the entry a package installs, which removal takes away too.
    bool InstalledEntryHandles(std::string_view scheme,
                               const std::filesystem::path& executable) const;

private:
    LinuxSystemServicesOptions options_;
};

} // namespace lanmo::platform
