#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lanmo::dictgen {

using CodePoint = char32_t;
using Text = std::u32string;

std::string toUtf8(std::u32string_view text);
std::string toUtf8(CodePoint c);
// Invalid sequences become U+FFFD; the sources are all valid UTF-8.
Text fromUtf8(std::string_view bytes);

// Fields of a line split at one separator, kept empty ones.
std::vector<std::string_view> split(std::string_view line, char separator);
std::string_view trim(std::string_view s);
// "4E2D" or "U+4E2D" to its code point; 0 when it is not hexadecimal.
CodePoint parseCodePoint(std::string_view hex);

} // namespace lanmo::dictgen
