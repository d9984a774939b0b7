#include "components.h"

#include <algorithm>
#include <set>

namespace lanmo::dictgen {
namespace {

// A component must begin at least this many General Standard characters to
// be offered as a key besides the radicals.
constexpr int kMinimumUses = 4;

bool showable(CodePoint c, const CharacterSet& set) {
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0x2E80 && c <= 0x2FDF) ||
           (c >= 0x31C0 && c <= 0x31EF) || set.contains(c);
}

} // namespace

ComponentData buildComponents(const CharacterSet& set, const IdeographicDescriptions& ids) {
    ComponentData data;
    data.minimumUses = kMinimumUses;
    std::map<CodePoint, std::vector<HeadedCharacter>> all;
    std::map<CodePoint, int> standardUses;

    for (const auto& [c, info] : set.characters) {
        std::vector<CodePoint> chain = ids.firstWrittenChain(c);
        for (const auto& place : info.radicals)
            chain.push_back(set.radicals[static_cast<std::size_t>(place.radical)].character);
        std::set<std::pair<CodePoint, std::string>> found;
        for (CodePoint part : chain) {
            if (part == c)
                continue;
            const auto known = set.knownStrokes.find(part);
            if (known == set.knownStrokes.end())
                continue;
            // Only a component whose strokes really begin the character's
            // sequence is where writing starts.
            for (const auto& partStrokes : known->second)
                for (const auto& strokes : info.strokes)
                    if (strokes.size() > partStrokes.size() && strokes.starts_with(partStrokes))
                        found.emplace(part, strokes.substr(partStrokes.size()));
        }
        std::set<CodePoint> counted;
        for (const auto& [part, remainder] : found) {
            all[part].push_back({c, remainder});
            if (info.generalStandard && counted.insert(part).second)
                ++standardUses[part];
        }
    }

    std::set<CodePoint> chosen;
    auto choose = [&](CodePoint c, bool radical) {
        const auto known = set.knownStrokes.find(c);
        if (known == set.knownStrokes.end() || !chosen.insert(c).second)
            return;
        Component component{c, known->second, radical, 0, 0};
        if (const auto uses = standardUses.find(c); uses != standardUses.end())
            component.standardHeads = uses->second;
        if (const auto it = all.find(c); it != all.end()) {
            std::set<CodePoint> distinct;
            for (const auto& h : it->second)
                distinct.insert(h.character);
            component.heads = static_cast<int>(distinct.size());
            data.headed[c] = it->second;
        }
        data.components.push_back(std::move(component));
    };
    for (const auto& r : set.radicals)
        choose(r.character, true);
    for (const auto& [c, uses] : standardUses)
        if (uses >= kMinimumUses && showable(c, set))
            choose(c, false);
    return data;
}

} // namespace lanmo::dictgen
