#include "level_order.h"

#include <algorithm>

namespace lanmo::dictgen {
namespace {

bool unsorted(const std::vector<int>& levels, std::size_t from, std::size_t to) {
    return !std::is_sorted(levels.begin() + static_cast<std::ptrdiff_t>(from),
                           levels.begin() + static_cast<std::ptrdiff_t>(to));
}

} // namespace

void LevelOrderFigures::add(const Text& list, std::size_t exactCount,
                            const std::function<int(CodePoint)>& level) {
    std::vector<int> levels;
    levels.reserve(list.size());
    for (CodePoint c : list)
        levels.push_back(level(c));
    const std::size_t split = std::min(exactCount, levels.size());
    ++lists;
    disorderedInGroup += unsorted(levels, 0, split) || unsorted(levels, split, levels.size());
    disordered += unsorted(levels, 0, levels.size());
    const std::size_t page = std::min(kCandidatesPerPage, levels.size());
    const auto common = static_cast<std::size_t>(std::count(levels.begin(), levels.end(), 1));
    const auto onFirstPage = static_cast<std::size_t>(
        std::count(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(page), 1));
    pushedOff += std::min(common, kCandidatesPerPage) - onFirstPage;
}

LevelOrderFigures measureLevelOrder(const NameValueTable& table,
                                    const std::vector<std::size_t>& exactCounts,
                                    const std::function<int(CodePoint)>& level) {
    LevelOrderFigures figures;
    for (std::size_t i = 0; i < table.lines.size(); ++i)
        figures.add(table.lines[i].second, i < exactCounts.size() ? exactCounts[i] : 0, level);
    return figures;
}

void reportLevelOrder(Report& report, const std::string& table, const LevelOrderFigures& f) {
    report.figure(table + " lists with a rarer level before a more common one",
                  std::to_string(f.disorderedInGroup) + " of " + std::to_string(f.lists) + " (" +
                      std::to_string(f.disordered) + " counting exact matches before the rest)");
    report.figure(table + " level-1 characters pushed off the first page", f.pushedOff);
    if (f.disorderedInGroup)
        report.failure(table + ": " + std::to_string(f.disorderedInGroup) +
                       " lists put a rarer General Standard level before a more common one");
}

} // namespace lanmo::dictgen
