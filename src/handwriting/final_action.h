#pragma once

#include <functional>

namespace lanmo::handwriting {

// A completion action: no arguments, no result. Copies share what it holds.
using TFinalAction = std::function<void()>;

} // namespace lanmo::handwriting
