#pragma once

#include "package.h"
#include "report.h"
#include "text.h"

#include <cstddef>
#include <functional>
#include <string>

namespace lanmo::dictgen {

// How far a table's candidate lists stray from the General Standard levels'
// order (level 1 before 2 before 3 before characters outside the table).
struct LevelOrderFigures {
    std::size_t lists = 0;
    // Lists where a rarer level stands before a more common one inside one
    // group (the exact matches, or the rest).
    std::size_t disorderedInGroup = 0;
    // The same over the whole list: the exact matches of rarer levels
    // standing before longer codes' common characters count too.
    std::size_t disordered = 0;
    // Level-1 characters that would fit on the first page if level 1 came
    // first, but are kept off it by characters of other levels.
    std::size_t pushedOff = 0;

    // A list whose first exactCount characters are its exact matches;
    // level gives 1, 2, 3, or 4 for a character outside the table.
    void add(const Text& list, std::size_t exactCount, const std::function<int(CodePoint)>& level);
};

// The figures of a whole table; exactCounts as CandidateIndex::finish gives them.
LevelOrderFigures measureLevelOrder(const NameValueTable& table,
                                    const std::vector<std::size_t>& exactCounts,
                                    const std::function<int(CodePoint)>& level);

// Three figures per table; lists out of order inside a group fail the build.
void reportLevelOrder(Report& report, const std::string& table, const LevelOrderFigures& figures);

} // namespace lanmo::dictgen
