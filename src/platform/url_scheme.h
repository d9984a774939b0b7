#pragma once

// The check of a URL scheme before it is registered with the desktop; the
// same on every system, since it ends up in file and registry key names.

#include <string_view>

namespace lanmo::platform {

// RFC 3986: a letter, then letters, digits, "+", "-" or ".".
bool IsValidUrlScheme(std::string_view scheme);

} // namespace lanmo::platform
