#pragma once

#include "character_set.h"
#include "package.h"
#include "report.h"

#include <optional>
#include <set>
#include <string>

namespace lanmo::dictgen {

// The characters the fonts the program depends on draw: the panel's font,
// Noto Sans CJK SC (fonts-noto-cjk), and DejaVu Sans (fonts-dejavu-core),
// which fontconfig falls back to for the Latin letters and symbols the
// panel's font lacks. No other font is sure to be there, so a cell neither
// draws would be an empty box.
class FontCoverage {
public:
    // Families in the order Qt tries them.
    static constexpr const char* kFamilies[] = {"Noto Sans CJK SC", "DejaVu Sans"};

    void add(const std::string& family, std::set<CodePoint> drawn);
    // Asks fontconfig; nothing when it or one of the fonts is missing.
    static std::optional<FontCoverage> ofProgramFonts();

    // "Noto Sans CJK SC or DejaVu Sans".
    const std::string& fonts() const { return fonts_; }
    bool draws(CodePoint c) const { return drawn_.contains(c); }

private:
    std::string fonts_;
    std::set<CodePoint> drawn_;
};

// Drops the cells of the symbol sets and alphabets that no font of the
// program draws and names them in the report.
void keepDrawnCells(Package& package, const FontCoverage& fonts, Report& report);

// A symbol set or alphabet cell that no font of the program draws fails the
// build.
void checkDrawnCells(const Package& package, const FontCoverage& fonts, Report& report);

// Counts the offered characters that the program's fonts (and any installed
// font) have no glyph for, and puts the counts into the report.
void reportFontCoverage(const Package& package, const CharacterSet& set, const FontCoverage& fonts,
                        Report& report);

} // namespace lanmo::dictgen
