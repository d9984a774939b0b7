#pragma once

// Small operations of the desktop the application shell calls. The results
// of priority, firewall and shell calls are ignored by design.

#include <filesystem>
#include <string>
#include <string_view>

namespace lanmo::platform {

class SystemServices {
public:
    virtual ~SystemServices() = default;

    // Makes the executable the handler of links with this scheme; an empty
    // path means our own executable. The program never reads the link's address.
    // Throws std::invalid_argument for a malformed scheme and
    // std::runtime_error when the registration cannot be written.
    virtual void RegisterUrlProtocol(std::string_view scheme,
                                     const std::filesystem::path& executablePath) = 0;
    // As high as the system allows without privileges; failure is ignored.
    virtual void RaiseProcessPriority() = 0;
    virtual void AddFirewallException(const std::filesystem::path& executablePath) = 0;
    // Hands a URL or file path to the desktop's default action; result ignored.
    virtual void OpenInShell(std::string_view target) = 0;
    virtual std::filesystem::path OwnExecutablePath() = 0;
};

} // namespace lanmo::platform
