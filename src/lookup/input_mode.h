#pragma once

#include <cstdint>

namespace lanmo::lookup {

// One byte, equal to the Tag of the mode's tab button.
using InputMode = std::uint8_t;

inline constexpr InputMode kStrokeMode = 0;      // 笔画
inline constexpr InputMode kRadicalMode = 1;     // 部首
inline constexpr InputMode kPinyinMode = 2;      // 拼音
inline constexpr InputMode kFourCornerMode = 3;  // 四角
inline constexpr InputMode kCharacterMode = 4;   // 字符
inline constexpr InputMode kHandwritingMode = 5; // 手写
inline constexpr int kModeCount = 6;

// Tag of the search button on the tab strip; it is not a mode.
inline constexpr int kSearchTag = 11;

} // namespace lanmo::lookup
