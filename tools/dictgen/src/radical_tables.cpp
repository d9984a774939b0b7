#include "candidate_index.h"
#include "level_order.h"
#include "table_builders.h"

#include <map>
#include <set>

namespace lanmo::dictgen {
namespace {

Text remainderItem(int strokes) {
    return fromUtf8(std::to_string(strokes) + "画");
}

} // namespace

void buildRadicalTables(const CharacterSet& set, const ComponentData& components, Package& package,
                        Report& report) {
    const auto rank = [&set](CodePoint c) { return set.rankOf(c); };
    const auto group = codeListGroups(set);
    CandidateIndex characters;
    std::map<int, std::set<int>> remainders; // radical index -> remainders that occur
    for (const auto& [c, info] : set.characters)
        for (const auto& place : info.radicals) {
            const CodePoint radical =
                set.radicals[static_cast<std::size_t>(place.radical)].character;
            characters.add(Text(1, radical), c, place.remainder == 0);
            characters.add(Text(1, radical) + remainderItem(place.remainder), c, true);
            remainders[place.radical].insert(place.remainder);
        }

    // Radical keys, in radical-number order; a character shared by two
    // radical numbers is offered once.
    std::set<CodePoint> offered;
    LineTable groups(11);
    for (std::size_t i = 0; i < set.radicals.size(); ++i) {
        const auto& radical = set.radicals[i];
        const auto used = remainders.find(static_cast<int>(i));
        if (used == remainders.end() || !offered.insert(radical.character).second)
            continue;
        const std::size_t strokes = radical.strokes.size();
        groups[0] += radical.character;
        groups[strokes >= 1 && strokes <= 9 ? strokes : 10] += radical.character;
        Text items;
        for (int n : used->second) {
            if (!items.empty())
                items += U'\n';
            items += remainderItem(n);
        }
        package.radicalRemainders.lines.emplace_back(Text(1, radical.character), items);
    }
    package.radicalGroups = std::move(groups);

    // A component that is no radical: the characters it begins.
    for (const auto& component : components.components) {
        if (offered.contains(component.character))
            continue;
        const auto it = components.headed.find(component.character);
        if (it == components.headed.end())
            continue;
        for (const auto& h : it->second)
            characters.add(Text(1, component.character), h.character, false);
    }
    std::vector<Text> truncated;
    std::vector<std::vector<bool>> exact;
    package.radicalCharacters =
        characters.finish(group, rank, kMaxCandidateCharacters, &truncated, &exact);
    for (const auto& key : truncated)
        report.note("RadicalCharacters[" + toUtf8(key) + "] cut at the page limit");
    report.figure("radicals offered", package.radicalGroups[0].size());
    report.figure("RadicalCharacters keys", package.radicalCharacters.lines.size());
    reportLevelOrder(report, "RadicalCharacters",
                     measureLevelOrder(package.radicalCharacters, exact,
                                       [&set](CodePoint c) { return set.levelOf(c); }));
}

} // namespace lanmo::dictgen
