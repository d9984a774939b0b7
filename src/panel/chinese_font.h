#pragma once

#include <QFont>

namespace lanmo::panel {

// The font every window of the program writes Chinese in: Noto Sans CJK SC
// where it is installed (Debian), else the fonts a stock Windows has
// (Microsoft YaHei, then SimSun, and SimSun-ExtB for characters outside the
// BMP), never whatever the system would pick first, a Japanese or Korean
// face among them.
QFont ChineseFont();

} // namespace lanmo::panel
