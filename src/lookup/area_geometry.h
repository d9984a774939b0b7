#pragma once

#include <QRect>
#include <QSize>

// Where the controls of the lookup area lie. The area is the panel body: it
// sits under the 22-pixel head row of the 356 × 237 panel and takes the rest.
// Rectangles are in the coordinates of the parent named beside them.
namespace lanmo::lookup::area {

inline constexpr QSize kBodySize{356, 215};

// In the body.
inline constexpr QRect kTabStrip{3, 0, 350, 26};
inline constexpr QRect kInputRow{3, 26, 350, 28};
inline constexpr QRect kGridsArea{3, 60, 350, 152};
// The handwriting pad covers the input row's left part and the left column.
inline constexpr QRect kHandwritingPad{3, 26, 183, 183};

// In the tab strip: seven buttons 50 apart, the search button last.
inline constexpr QSize kTabSize{50, 25};
inline constexpr int kTabTop = 1;
inline constexpr int kTabSpacing = 50;

// In the input row. The punctuation row takes x 182 and on.
inline constexpr QRect kEditInput{0, 2, 100, 21};
inline constexpr QRect kClearInput{100, 0, 28, 28};
inline constexpr QRect kClearAll{128, 0, 28, 28};
// The two list buttons of character mode are as wide as those of radical
// mode: at 75 a five-character name such as 日语平假名 does not fit.
inline constexpr QRect kSpecialCharButton{0, 4, 90, 21};
inline constexpr QRect kLanguageButton{90, 4, 90, 21};
inline constexpr int kPunctuationLeft = 182;

// In the grids area: the left column, whose rows stack from the top.
inline constexpr int kLeftColumnWidth = 184;
inline constexpr int kInputRowHeight = 28;

// In the stroke row: five buttons of 28 × 28 side by side.
inline constexpr int kStrokeButtonSize = 28;

// In the radical row.
inline constexpr QRect kRadicalGroupButton{0, 4, 90, 21};
inline constexpr QRect kRemainderButton{90, 4, 90, 21};

// Drop-down lists: a fixed item height, and the frame above and below.
inline constexpr int kListItemHeight = 18;
inline constexpr int kListMargins = 4;

} // namespace lanmo::lookup::area
