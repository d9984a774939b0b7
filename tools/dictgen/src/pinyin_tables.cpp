#include "level_order.h"
#include "table_builders.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

namespace lanmo::dictgen {
namespace {

constexpr std::string_view kInitials = "abcdefghjklmnopqrstwxyz";
// Syllables per initial, as the panel's syllable offsets fix them.
constexpr std::array<std::size_t, 23> kGroupSizes = {5,  16, 35, 23, 4,  10, 19, 19, 14, 19, 25, 20,
                                                     26, 2,  17, 14, 14, 35, 19, 9,  14, 15, 37};

struct Reader {
    CodePoint c;
    double score;
    bool past; // a reading of the past only
};

struct Usage {
    double score = 0;
    std::size_t characters = 0;
    bool operator>(const Usage& o) const {
        return score != o.score ? score > o.score : characters > o.characters;
    }
};

} // namespace

std::size_t pastReadingsBeforeCurrent(const std::vector<int>& groups) {
    const auto lastCurrent = std::find(groups.rbegin(), groups.rend(), 0);
    return static_cast<std::size_t>(std::count(lastCurrent, groups.rend(), 1));
}

void buildPinyinTables(const CharacterSet& set, Package& package, Report& report) {
    std::map<std::string, std::vector<Reader>> readers;
    for (const auto& [c, info] : set.characters)
        for (const auto& [syllable, share] : info.readings) {
            const auto weight = info.readingWeights.find(syllable);
            readers[syllable].push_back({c,
                                         weight == info.readingWeights.end() ? 0.0 : weight->second,
                                         info.pastReadings.contains(syllable)});
        }

    std::map<char, std::vector<std::pair<std::string, Usage>>> byInitial;
    std::vector<std::string> dropped;
    for (const auto& [syllable, list] : readers) {
        Usage usage;
        for (const auto& r : list) {
            // Which syllables stay is judged on the characters' whole
            // frequencies, the order inside one on the reading's own weight.
            const CharacterInfo& info = *set.find(r.c);
            usage.score += info.frequency * info.readings.at(syllable);
            ++usage.characters;
        }
        if (kInitials.find(syllable.front()) == std::string_view::npos)
            dropped.push_back(syllable);
        else
            byInitial[syllable.front()].emplace_back(syllable, usage);
    }

    // Readings of today, then those of the past, each part in level order.
    LevelOrderFigures order;
    const auto level = [&set](CodePoint c) { return set.levelOf(c); };
    std::size_t pastFirst = 0;
    for (std::size_t i = 0; i < kInitials.size(); ++i) {
        auto& group = byInitial[kInitials[i]];
        const std::size_t size = kGroupSizes[i];
        if (group.size() < size) {
            report.failure("initial " + std::string(1, kInitials[i]) + " has only " +
                           std::to_string(group.size()) + " syllables, " + std::to_string(size) +
                           " needed");
            continue;
        }
        // The most used syllables stay; within the initial they go in
        // alphabetical order.
        std::stable_sort(group.begin(), group.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        for (std::size_t k = size; k < group.size(); ++k)
            dropped.push_back(group[k].first);
        group.resize(size);
        std::sort(group.begin(), group.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [syllable, usage] : group) {
            auto list = readers[syllable];
            // A traditional form may have the larger share of a reading; it
            // still stays behind its simplified form.
            std::unordered_map<CodePoint, double> scores;
            for (const auto& r : list)
                scores.emplace(r.c, r.score);
            for (auto& r : list)
                if (const auto s = scores.find(set.simplifiedFormOf(r.c)); s != scores.end())
                    r.score = std::min(r.score, s->second);
            // Characters read so today first: 夏 was once read jia, and
            // stands behind every character that still is.
            std::stable_sort(list.begin(), list.end(), [&set](const Reader& a, const Reader& b) {
                if (a.past != b.past)
                    return b.past;
                const int la = set.levelOf(a.c);
                const int lb = set.levelOf(b.c);
                if (la != lb)
                    return la < lb;
                if (a.score != b.score)
                    return a.score > b.score;
                return set.rankOf(a.c) < set.rankOf(b.c);
            });
            Text line;
            std::vector<int> groups;
            for (const auto& r : list) {
                if (line.size() == kMaxCandidateCharacters) {
                    report.note("SyllableCharacters[" + syllable + "] cut at the page limit");
                    break;
                }
                line += r.c;
                groups.push_back(r.past ? 1 : 0);
            }
            order.add(line, groups, level, static_cast<std::size_t>(std::ranges::count(groups, 0)));
            pastFirst += pastReadingsBeforeCurrent(groups);
            package.pinyinSyllables.push_back(Text(syllable.begin(), syllable.end()));
            package.syllableCharacters.push_back(std::move(line));
        }
    }
    reportLevelOrder(report, "SyllableCharacters", order);
    report.figure("SyllableCharacters characters under a reading of the past before one of today",
                  pastFirst);
    std::sort(dropped.begin(), dropped.end());
    std::string names;
    for (const auto& d : dropped)
        names += (names.empty() ? "" : " ") + d;
    report.figure("pinyin syllables read", readers.size());
    report.figure("pinyin syllables kept", package.pinyinSyllables.size());
    report.figure("pinyin syllables dropped", dropped.size());
    report.note("Dropped syllables (least used of their initial, or no initial of the list): " +
                names);
}

} // namespace lanmo::dictgen
