#pragma once

// The desktop operations on Windows, through the wide (UTF-16) Win32 calls.
// <windows.h> stays in the .cpp.

#include "platform/system_services.h"

namespace lanmo::platform::win32 {

class Win32SystemServices final : public SystemServices {
public:
    // Writes HKEY_CURRENT_USER\Software\Classes\<scheme>: per user, since
    // HKEY_CLASSES_ROOT needs administrator rights and Windows merges the
    // user's classes into it. The command is "<exe>" "%1".
    void RegisterUrlProtocol(std::string_view scheme,
                             const std::filesystem::path& executablePath) override;
    // HIGH_PRIORITY_CLASS, which needs no privilege.
    void RaiseProcessPriority() override;
    // Nothing: see the .cpp.
    void AddFirewallException(const std::filesystem::path& executablePath) override;
    // ShellExecuteW's "open" on the UTF-8 target.
    void OpenInShell(std::string_view target) override;
    std::filesystem::path OwnExecutablePath() override;
};

} // namespace lanmo::platform::win32
