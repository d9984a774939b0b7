#include "level_order.h"

#include <algorithm>

namespace lanmo::dictgen {

int codeListGroup(int level, bool exact) {
    const int common = level <= 1 ? 0 : 2;
    return common + (exact ? 0 : 1);
}

std::function<int(CodePoint, bool)> codeListGroups(const CharacterSet& set) {
    return [&set](CodePoint c, bool exact) { return codeListGroup(set.levelOf(c), exact); };
}

void LevelOrderFigures::add(const Text& list, const std::vector<int>& groups,
                            const std::function<int(CodePoint)>& level, std::size_t counted) {
    std::vector<int> levels;
    levels.reserve(list.size());
    for (CodePoint c : list)
        levels.push_back(level(c));
    const auto groupAt = [&groups](std::size_t i) { return i < groups.size() ? groups[i] : 0; };
    bool broken = false, anyDisorder = false, rareBefore = false;
    int rarest = 1;
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const int g0 = groupAt(i - 1), g1 = groupAt(i);
        broken |= g1 < g0 || (g1 == g0 && levels[i] < levels[i - 1]);
    }
    levels.resize(std::min(counted, levels.size()));
    for (int l : levels) {
        anyDisorder |= l < rarest;
        rareBefore |= l == 1 && rarest > 1;
        rarest = std::max(rarest, l);
    }
    ++lists;
    outOfRule += broken;
    disordered += anyDisorder;
    rareBeforeLevelOne += rareBefore;
    const std::size_t page = std::min(kCandidatesPerPage, levels.size());
    const auto common = static_cast<std::size_t>(std::count(levels.begin(), levels.end(), 1));
    const auto onFirstPage = static_cast<std::size_t>(
        std::count(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(page), 1));
    pushedOff += std::min(common, kCandidatesPerPage) - onFirstPage;
}

LevelOrderFigures measureLevelOrder(const NameValueTable& table,
                                    const std::vector<std::vector<bool>>& exact,
                                    const std::function<int(CodePoint)>& level) {
    LevelOrderFigures figures;
    std::vector<int> groups;
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        const Text& list = table.lines[i].second;
        groups.assign(list.size(), codeListGroup(kOutsideLevels, false));
        for (std::size_t k = 0; k < list.size(); ++k)
            groups[k] = codeListGroup(level(list[k]),
                                      i < exact.size() && k < exact[i].size() && exact[i][k]);
        figures.add(list, groups, level);
    }
    return figures;
}

void reportLevelOrder(Report& report, const std::string& table, const LevelOrderFigures& f) {
    const std::string of = " of " + std::to_string(f.lists);
    report.figure(table + " lists out of their order rule", std::to_string(f.outOfRule) + of);
    report.figure(table + " lists with a rarer level before a more common one",
                  std::to_string(f.disordered) + of);
    report.figure(table + " lists with a rarer character before a level-1 one",
                  std::to_string(f.rareBeforeLevelOne) + of);
    report.figure(table + " level-1 characters pushed off the first page", f.pushedOff);
    if (f.outOfRule)
        report.failure(table + ": " + std::to_string(f.outOfRule) +
                       " lists break their order rule (groups, then General Standard levels)");
}

} // namespace lanmo::dictgen
