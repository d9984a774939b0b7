#pragma once

#include "text.h"

#include <filesystem>
#include <string>
#include <unordered_map>

namespace lanmo::dictgen {

// Chinese names of symbols: the short names of CLDR's zh annotations
// ("→" 向右箭头). An absent file gives no names.
std::unordered_map<CodePoint, std::string>
readChineseSymbolNames(const std::filesystem::path& annotations);

} // namespace lanmo::dictgen
