#pragma once

#include <cstdint>

namespace lanmo::feedback {

// The kind of a notice; it picks the standard icon shown when no icon file
// is given. Values above None are not valid and show no icon.
enum class AlertKind : std::uint8_t {
    Warning = 0,
    Error = 1,
    Information = 2,
    Question = 3,
    None = 4,
};

} // namespace lanmo::feedback
