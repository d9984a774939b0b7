#pragma once

// Text of the freedesktop.org files that register a URL scheme handler: the
// desktop entry and the default-application list (mimeapps.list). Pure text
// functions, so that they are tested without touching the user's files.

#include <string>
#include <string_view>

namespace lanmo::platform {

// One Exec argument as a desktop entry writes it: double-quoted only when it
// holds a reserved character (space, quote, backslash, $, ...), with ", `, $
// and \ escaped inside the quotes, and every % doubled. The string escapes
// of the value come on top (UrlHandlerDesktopEntry).
std::string ExecArgument(std::string_view argument);

// Whether an absolute path can stand bare as Exec's program for every
// opener: letters, digits, non-ASCII UTF-8 and / . _ - + , : @ = only.
// xdg-open 1.1.3 without a desktop takes Exec's first blank-separated word
// and runs `which` on it unquoted, so it cannot run a quoted or escaped
// path, nor one with blanks or glob characters; GLib checks the program
// before it expands %%, so no program path with a % passes there.
bool IsPlainExecPath(std::string_view path);

// A desktop entry that starts the executable, without the link's address.
std::string UrlHandlerDesktopEntry(std::string_view scheme, std::string_view executable,
                                   std::string_view name);

// mimeapps.list text with mimeType's default set to desktopFileId; every
// other line is kept as it was.
std::string WithDefaultApplication(std::string_view mimeappsText, std::string_view mimeType,
                                   std::string_view desktopFileId);

// mimeapps.list text without mimeType's default when that default is
// desktopFileId alone; a default the user chose otherwise stays.
std::string WithoutDefaultApplication(std::string_view mimeappsText, std::string_view mimeType,
                                      std::string_view desktopFileId);

// Whether a desktop entry's text lists mimeType in its MimeType key.
bool DesktopEntryHandles(std::string_view entryText, std::string_view mimeType);

} // namespace lanmo::platform
