#pragma once

#include <QFont>
#include <QString>

namespace lanmo::panel::lookup {

// Debian's Noto Sans CJK SC has a glyph for every Chinese character the
// grids offer, those outside the BMP included; for the Latin letters and
// symbols it lacks, fontconfig falls back to DejaVu Sans. On Windows the
// fonts the system ships stand in (ChineseFont).
QFont LookupFont(int pixelSize);
QFont LookupFontPoints(int pointSize);

// One look for every control of the lookup area.
QString LookupStyleSheet();

} // namespace lanmo::panel::lookup
