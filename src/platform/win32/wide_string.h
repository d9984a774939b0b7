#pragma once

// UTF-8, the program's strings, to UTF-16, what the wide Win32 calls take.

#include <optional>
#include <string>
#include <string_view>

namespace lanmo::platform::win32 {

// Nothing for text that is not UTF-8; an empty string for an empty one.
std::optional<std::wstring> WideFromUtf8(std::string_view utf8);

} // namespace lanmo::platform::win32
