#pragma once

#include "character_set.h"
#include "package.h"
#include "report.h"

namespace lanmo::dictgen {

// Asks fontconfig which offered characters the panel's CJK font (and any
// installed font) has no glyph for, and puts the counts into the report.
void reportFontCoverage(const Package& package, const CharacterSet& set, Report& report);

} // namespace lanmo::dictgen
