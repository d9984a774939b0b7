#pragma once

#include "character_set.h"
#include "package.h"
#include "report.h"
#include "text.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lanmo::dictgen {

// The group of a candidate in a list looked up by a code (strokes, a radical
// and residual strokes, four-corner digits): the General Standard table's
// level 1 first, the characters whose whole code the key is before the
// longer codes; then the rarer characters whose whole code the key is; then
// the rarer longer codes. Whoever has typed a whole code can type no more, so
// its rare characters come before the rare longer ones, but never before an
// everyday character. Within a group the level order holds.
int codeListGroup(int level, bool exact);
// codeListGroup for the characters of a set, as CandidateIndex::finish takes it.
std::function<int(CodePoint, bool)> codeListGroups(const CharacterSet& set);

// How far a table's candidate lists stray from their order rule (groups,
// then level 1 before 2 before 3 before characters outside the table).
struct LevelOrderFigures {
    std::size_t lists = 0;
    // Lists that break the rule: a later group, or a rarer level in the same
    // group, before a character. These fail the build.
    std::size_t outOfRule = 0;
    // Lists where a rarer level stands before a more common one anywhere.
    std::size_t disordered = 0;
    // Lists where a character of a rarer level stands before one of level 1.
    std::size_t rareBeforeLevelOne = 0;
    // Level-1 characters that would fit on the first page if level 1 came
    // first, but are kept off it by characters of other levels.
    std::size_t pushedOff = 0;

    // groups: each character's group under the rule (missing ones are 0);
    // level gives 1, 2, 3, or 4 for a character outside the table. The level
    // figures look at the first `counted` characters only (a syllable's
    // readings of the past stand behind by rule).
    void add(const Text& list, const std::vector<int>& groups,
             const std::function<int(CodePoint)>& level, std::size_t counted = Text::npos);
};

// The figures of a table of code lists; exact as CandidateIndex::finish gives it.
LevelOrderFigures measureLevelOrder(const NameValueTable& table,
                                    const std::vector<std::vector<bool>>& exact,
                                    const std::function<int(CodePoint)>& level);

// The figures per table; lists that break the rule fail the build.
void reportLevelOrder(Report& report, const std::string& table, const LevelOrderFigures& figures);

} // namespace lanmo::dictgen
