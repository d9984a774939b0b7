#pragma once

// The check of a URL scheme before it is registered with the desktop; the
// same on every system, since it ends up in file and registry key names.

#include <filesystem>
#include <string_view>

namespace lanmo::platform {

// RFC 3986: a letter, then letters, digits, "+", "-" or ".".
bool IsValidUrlScheme(std::string_view scheme);

// The handler a registration names, absolute: `executable`, or the program's
// own when it is empty. Throws std::invalid_argument for a malformed scheme
// and std::runtime_error when the program's own path is unknown.
std::filesystem::path UrlHandlerPath(std::string_view scheme,
                                     const std::filesystem::path& executable);

} // namespace lanmo::platform
