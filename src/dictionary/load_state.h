#pragma once

#include <cstdint>

namespace lanmo::dictionary {

// How far the dictionary has come; a failed load stays at Loading.
enum class LoadState : std::uint8_t { NotLoaded = 0, Loading = 1, Loaded = 2 };

} // namespace lanmo::dictionary
