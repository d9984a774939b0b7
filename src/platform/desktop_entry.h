#pragma once

// Text of the freedesktop.org files that register a URL scheme handler: the
// desktop entry and the default-application list (mimeapps.list). Pure text
// functions, so that they are tested without touching the user's files.

#include <string>
#include <string_view>

namespace lanmo::platform {

// RFC 3986: a letter, then letters, digits, "+", "-" or ".".
bool IsValidUrlScheme(std::string_view scheme);

// One Exec argument, quoted and escaped so that the desktop runs exactly this
// path whatever characters it holds.
std::string QuoteExecArgument(std::string_view argument);

// A desktop entry that starts the executable, without the link's address.
std::string UrlHandlerDesktopEntry(std::string_view scheme, std::string_view executable,
                                   std::string_view name);

// mimeapps.list text with mimeType's default set to desktopFileId; every
// other line is kept as it was.
std::string WithDefaultApplication(std::string_view mimeappsText, std::string_view mimeType,
                                   std::string_view desktopFileId);

} // namespace lanmo::platform
