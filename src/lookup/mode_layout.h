#pragma once

#include "lookup/input_mode.h"

#include <cstdint>

namespace lanmo::lookup {

enum class ScrollBars : std::uint8_t { None, Horizontal, Vertical, Both };

// What one grid looks like in one mode; sizes in pixels, font in points.
struct GridLayout {
    int columns = 0;
    int rows = 0;
    int columnWidth = 0;
    int rowHeight = 0;
    ScrollBars scrollBars = ScrollBars::None;
    int fontSize = 0;
    int pageStride = 0; // 0: never paged in this mode
    int pageFetch = 0;
};

// The syllable list of a pinyin initial, in the candidate grid's place: a
// character and its syllable per cell.
inline constexpr int kSyllableColumns = 2;
inline constexpr int kSyllableColumnWidth = 76;
inline constexpr int kSyllableRowHeight = 23;

// One column of the per-mode layout table.
struct ModeColumn {
    bool specialCharButtonVisible = false;
    bool languageButtonVisible = false;
    bool editInputVisible = false;
    bool clearInputVisible = false;
    bool clearAllVisible = false;
    bool leftColumnVisible = false;
    bool strokeRowVisible = false;
    bool radicalRowVisible = false;
    bool keyGridVisible = false;
    GridLayout keyGrid;
    GridLayout candidateGrid;
};

// The column of mode m (0..5); any larger number gets stroke mode's column.
const ModeColumn& ModeLayout(InputMode m);

} // namespace lanmo::lookup
