#include "candidate_index.h"
#include "level_order.h"
#include "table_builders.h"

#include <unordered_map>

namespace lanmo::dictgen {
namespace {

void addPrefixes(CandidateIndex& index, const Text& head, const std::string& strokes, CodePoint c) {
    for (std::size_t n = 1; n <= strokes.size(); ++n)
        index.add(head + digitsText(strokes.substr(0, n)), c, n == strokes.size());
}

void noteTruncated(Report& report, const char* table, const std::vector<Text>& keys) {
    for (const auto& key : keys)
        report.note(std::string(table) + "[" + toUtf8(key) +
                    "] cut at the page limit (rarest characters left to longer keys)");
}

} // namespace

void buildStrokeTables(const CharacterSet& set, const ComponentData& components, Package& package,
                       Report& report) {
    const auto rank = [&set](CodePoint c) { return set.rankOf(c); };
    const auto level = [&set](CodePoint c) { return set.levelOf(c); };
    const auto group = codeListGroups(set);
    std::vector<Text> truncated;
    std::vector<std::vector<bool>> exact;

    CandidateIndex characters;
    for (const auto& [c, info] : set.characters)
        for (const auto& strokes : info.strokes)
            addPrefixes(characters, Text(), strokes, c);
    package.strokeCharacters =
        characters.finish(group, rank, kMaxCandidateCharacters, &truncated, &exact);
    noteTruncated(report, "StrokeCharacters", truncated);
    const auto strokeOrder = measureLevelOrder(package.strokeCharacters, exact, level);

    // Components: those whose whole sequence the key is first, then by how
    // many common (General Standard), then how many characters in all they
    // begin.
    std::unordered_map<CodePoint, int> heads;
    CandidateIndex keys;
    for (const auto& component : components.components) {
        heads[component.character] = component.standardHeads * 65536 + component.heads;
        for (const auto& strokes : component.strokes)
            addPrefixes(keys, Text(), strokes, component.character);
    }
    truncated.clear();
    package.strokeComponents = keys.finish(
        exactMatchesFirst, [&heads](CodePoint c) { return -heads[c]; }, kMaxKeyCharacters,
        &truncated);
    noteTruncated(report, "StrokeComponents", truncated);

    CandidateIndex byComponent;
    for (const auto& component : components.components) {
        const auto it = components.headed.find(component.character);
        if (it == components.headed.end())
            continue;
        for (const auto& h : it->second)
            addPrefixes(byComponent, Text(1, component.character), h.remainder, h.character);
    }
    truncated.clear();
    exact.clear();
    package.componentStrokeCharacters =
        byComponent.finish(group, rank, kMaxCandidateCharacters, &truncated, &exact);
    noteTruncated(report, "ComponentStrokeCharacters", truncated);

    report.figure("StrokeCharacters keys", package.strokeCharacters.lines.size());
    report.figure("StrokeComponents keys", package.strokeComponents.lines.size());
    report.figure("ComponentStrokeCharacters keys", package.componentStrokeCharacters.lines.size());
    reportLevelOrder(report, "StrokeCharacters", strokeOrder);
    reportLevelOrder(report, "ComponentStrokeCharacters",
                     measureLevelOrder(package.componentStrokeCharacters, exact, level));
}

} // namespace lanmo::dictgen
