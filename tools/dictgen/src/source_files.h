#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace lanmo::dictgen {

// Calls onLine for every line of a text file (line break removed). A missing
// or unreadable file throws std::runtime_error naming it. Files ending in
// ".bz2" are decompressed on the fly.
void forEachLine(const std::filesystem::path& file,
                 const std::function<void(std::string_view line)>& onLine);

} // namespace lanmo::dictgen
