#pragma once

// What the panel's package holds, read through lanmo-dict, so that tests
// follow the data and not a copy of it.

#include <string>
#include <vector>

namespace lanmo::e2e {

// lanmo-dict's answer to a query ("get", TABLE, NAME …): its first line.
std::string Dict(const std::vector<std::string>& query);

// Character i (a whole code point) of a text, as UTF-8; empty past its end.
std::string Character(const std::string& text, int i);

} // namespace lanmo::e2e
