#pragma once

#include "text.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lanmo::dictgen {

// Every value must fit the grids' 8-bit page numbers: 256 pages of 22 keys
// or 34 candidates, counted in whole characters.
constexpr std::size_t kCandidatesPerPage = 34;
constexpr std::size_t kMaxKeyCharacters = 256 * 22;
constexpr std::size_t kMaxCandidateCharacters = 256 * kCandidatesPerPage;

struct NameValueTable {
    std::vector<std::pair<Text, Text>> lines;
};
using LineTable = std::vector<Text>;

// The sixteen entries, in their positions' order.
struct Package {
    NameValueTable radicalRemainders;         // entries 0 and 1; values hold line breaks
    LineTable specialCharSetNames;            // 2
    LineTable languageNames;                  // 3
    LineTable pinyinSyllables;                // 4
    LineTable specialCharSets;                // 5
    LineTable languageAlphabets;              // 6
    NameValueTable strokeCharacters;          // 7
    NameValueTable strokeComponents;          // 8
    NameValueTable componentStrokeCharacters; // 9
    LineTable radicalGroups;                  // 10
    NameValueTable radicalCharacters;         // 11
    LineTable syllableCharacters;             // 12
    NameValueTable fourCornerCharacters;      // 13
    NameValueTable followUpCharacters;        // 14
    NameValueTable characterReadings;         // 15: readings|strokes|name
};

// Writes the entries as UTF-8 files "00-….txt" to "15-….txt" into directory,
// so that a name sort gives the position order; returns the file names.
std::vector<std::string> writePackageEntries(const Package& package,
                                             const std::filesystem::path& directory);

} // namespace lanmo::dictgen
