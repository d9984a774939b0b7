#pragma once

#include <QFont>

namespace lanmo::panel {

// The panel's one typeface: Debian's Noto Sans CJK SC has a glyph for every
// character the grids offer. pixelSize as the character height in pixels.
QFont PanelFont(int pixelSize);

} // namespace lanmo::panel
