#pragma once

#include <string_view>

namespace lanmo::endpoint {

// Asks the system firewall to let the program at `path` accept connections.
// A loopback listener needs no exception on Linux, so this does nothing here;
// a Windows backend adds the program to the firewall's exception list.
// TODO: replace with the platform library's operation once it exists.
inline void AddFirewallException(std::string_view path) {
    (void)path;
}

} // namespace lanmo::endpoint
