#pragma once

#include "character_set.h"
#include "components.h"
#include "package.h"
#include "report.h"
#include "unicode_database.h"

#include <string>
#include <unordered_map>

namespace lanmo::dictgen {

// StrokeCharacters, StrokeComponents, ComponentStrokeCharacters.
void buildStrokeTables(const CharacterSet& set, const ComponentData& components, Package& package,
                       Report& report);
// RadicalGroups, RadicalCharacters (radicals and components), RadicalRemainders.
void buildRadicalTables(const CharacterSet& set, const ComponentData& components, Package& package,
                        Report& report);
// PinyinSyllables and SyllableCharacters.
void buildPinyinTables(const CharacterSet& set, Package& package, Report& report);
// Of a syllable's characters (1 under a reading of the past only, 0 under one
// of today), how many of the past stand before one of today.
std::size_t pastReadingsBeforeCurrent(const std::vector<int>& groups);
// FourCornerCharacters.
void buildFourCornerTable(const CharacterSet& set, Package& package, Report& report);
// FollowUpCharacters from the words of the frequency list.
void buildFollowUpTable(const CharacterSet& set, const std::vector<Word>& words, Package& package,
                        Report& report);
// SpecialCharSetNames / SpecialCharSets.
void buildSpecialCharSets(const UnicodeDatabase& unicode, const CharacterSet& set,
                          Package& package);
// LanguageNames / LanguageAlphabets.
void buildLanguageAlphabets(const UnicodeDatabase& unicode, Package& package);

// CharacterReadings: for every character a grid or list can show, its
// readings (tone-marked, most used first), stroke count and, for a symbol,
// its name (Chinese where CLDR has one), named by its code point in hex:
// "884C=xíng háng héng|6|" for 行.
void buildCharacterReadings(const UnicodeDatabase& unicode, const CharacterSet& set,
                            const std::unordered_map<CodePoint, std::string>& chineseNames,
                            Package& package, Report& report);

} // namespace lanmo::dictgen
