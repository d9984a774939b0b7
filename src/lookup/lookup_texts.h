#pragma once

#include <array>

// Fixed texts of the lookup area, shown exactly as written.
namespace lanmo::lookup::texts {

// Glyph of stroke digit d ("1".."5") is character d - 1.
inline constexpr char16_t kStrokeGlyphs[] = u"一丨丿丶乙";

inline constexpr char16_t kMarkerPrev[] = u"▲";
inline constexpr char16_t kMarkerNoPrev[] = u"△";
inline constexpr char16_t kMarkerNext[] = u"▼";
inline constexpr char16_t kMarkerNoNext[] = u"▽";

inline constexpr char16_t kRadicalButton[] = u"部首";
inline constexpr char16_t kRemainderButton[] = u"剩余笔画";
inline constexpr char16_t kSpecialCharButton[] = u"大写数字";
inline constexpr char16_t kLanguageButton[] = u"英语";

inline constexpr std::array<const char16_t*, 11> kRadicalGroups{
    u"所有部首", u"1画部首", u"2画部首", u"3画部首", u"4画部首", u"5画部首",
    u"6画部首",  u"7画部首", u"8画部首", u"9画部首", u"更多……"};

// Pinyin initials, numbered 1 to 23.
inline constexpr char16_t kInitials[] = u"abcdefghjklmnopqrstwxyz";
inline constexpr int kInitialCount = 23;
// Pair i (1-based) is characters 2i - 1 and 2i.
inline constexpr char16_t kInitialsView[] =
    u"a啊b波c吃d的e鹅f佛g歌h喝j鸡k科l了m么n你o哦p坡q七r日s是t体w我x喜y一z字";
// The syllables of initial i are lines offset[i - 1] to offset[i] - 1.
inline constexpr std::array<int, 24> kSyllableOffsets{0,   5,   21,  56,  79,  83,  93,  112,
                                                      131, 145, 164, 189, 209, 235, 237, 254,
                                                      268, 282, 317, 336, 345, 359, 374, 411};

// Digits over the names of their stroke shapes, two rows each.
inline constexpr char16_t kFourCornerKeypad[] = u"123456横垂点叉插方7890  角八小头";

} // namespace lanmo::lookup::texts
