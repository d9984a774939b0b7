#include "candidate_index.h"
#include "level_order.h"
#include "table_builders.h"

namespace lanmo::dictgen {

void buildFourCornerTable(const CharacterSet& set, Package& package, Report& report) {
    CandidateIndex index;
    std::size_t coded = 0;
    for (const auto& [c, info] : set.characters) {
        if (!info.fourCorner.empty())
            ++coded;
        for (const auto& code : info.fourCorner)
            for (std::size_t n = 1; n <= code.size(); ++n)
                // The four digits are the code proper; the fifth only narrows it.
                index.add(digitsText(code.substr(0, n)), c, n == 4 || n == code.size());
    }
    std::vector<Text> truncated;
    std::vector<std::vector<bool>> exact;
    package.fourCornerCharacters = index.finish(
        codeListGroups(set), [&set](CodePoint c) { return set.rankOf(c); }, kMaxCandidateCharacters,
        &truncated, &exact);
    for (const auto& key : truncated)
        report.note("FourCornerCharacters[" + toUtf8(key) + "] cut at the page limit");
    report.figure("characters with a four-corner code", coded);
    report.figure("FourCornerCharacters keys", package.fourCornerCharacters.lines.size());
    reportLevelOrder(report, "FourCornerCharacters",
                     measureLevelOrder(package.fourCornerCharacters, exact,
                                       [&set](CodePoint c) { return set.levelOf(c); }));
}

} // namespace lanmo::dictgen
