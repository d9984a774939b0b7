#include "lookup/mode_layout.h"

#include <array>

namespace lanmo::lookup {
namespace {

constexpr GridLayout kKeys{6, 4, 28, 28, ScrollBars::None, 12, 22, 23};
constexpr GridLayout kCandidates{6, 6, 26, 23, ScrollBars::None, 12, 34, 35};

constexpr std::array<ModeColumn, kModeCount> kLayout{{
    // 0 strokes
    {false, false, true, true, true, true, true, false, true, kKeys, kCandidates},
    // 1 radicals
    {false, false, true, true, true, true, false, true, true, kKeys, kCandidates},
    // 2 pinyin: the initials view sizes the key grid itself
    {false,
     false,
     true,
     true,
     true,
     true,
     false,
     false,
     true,
     {5, 0, 35, 28, ScrollBars::None, 12, 0, 23},
     kCandidates},
    // 3 four-corner
    {false, false, true, true, true, true, false, false, true, kKeys, kCandidates},
    // 4 characters: whole tables, never paged
    {true,
     true,
     false,
     false,
     false,
     false,
     false,
     false,
     false,
     {6, 4, 26, 26, ScrollBars::None, 12, 22, 23},
     {12, 6, 26, 23, ScrollBars::Both, 12, 0, 0}},
    // 5 handwriting: the pad lies over the empty left column
    {false,
     false,
     false,
     false,
     false,
     true,
     false,
     false,
     false,
     {6, 4, 26, 26, ScrollBars::None, 12, 22, 23},
     kCandidates},
}};

} // namespace

const ModeColumn& ModeLayout(InputMode m) {
    return kLayout[TagOf(m) < kModeCount ? TagOf(m) : 0];
}

} // namespace lanmo::lookup
