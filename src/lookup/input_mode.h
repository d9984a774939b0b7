#pragma once

#include <cstdint>

namespace lanmo::lookup {

// One byte, equal to the Tag of the mode's tab button.
enum class InputMode : std::uint8_t {
    Stroke = 0,      // 笔画
    Radical = 1,     // 部首
    Pinyin = 2,      // 拼音
    FourCorner = 3,  // 四角
    Character = 4,   // 字符
    Handwriting = 5, // 手写
};

inline constexpr InputMode kStrokeMode = InputMode::Stroke;
inline constexpr InputMode kRadicalMode = InputMode::Radical;
inline constexpr InputMode kPinyinMode = InputMode::Pinyin;
inline constexpr InputMode kFourCornerMode = InputMode::FourCorner;
inline constexpr InputMode kCharacterMode = InputMode::Character;
inline constexpr InputMode kHandwritingMode = InputMode::Handwriting;
inline constexpr int kModeCount = 6;

// The tab button's Tag of a mode, and back.
constexpr int TagOf(InputMode mode) {
    return static_cast<int>(mode);
}
constexpr InputMode ModeOfTag(int tag) {
    return static_cast<InputMode>(tag);
}

// Tag of the search button on the tab strip; it is not a mode.
inline constexpr int kSearchTag = 11;

} // namespace lanmo::lookup
