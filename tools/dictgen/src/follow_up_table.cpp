#include "table_builders.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace lanmo::dictgen {

void buildFollowUpTable(const CharacterSet& set, const std::vector<Word>& words, Package& package,
                        Report& report) {
    // How often b follows a inside a word, weighted by the word's frequency.
    // The list's words count in simplified script; as written (traditional)
    // they keep a small share, so a traditional character still has its own.
    std::map<CodePoint, std::unordered_map<CodePoint, double>> follows;
    auto count = [&](const Text& text, double weight) {
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            const CodePoint a = text[i];
            const CodePoint b = text[i + 1];
            if (set.contains(a) && set.contains(b))
                follows[a][b] += weight;
        }
    };
    for (const auto& word : words) {
        const Text simplified = set.toSimplified(word.text);
        count(simplified, word.weight);
        if (simplified != word.text)
            count(word.text, word.weight * kTraditionalShare);
    }
    for (const auto& [a, next] : follows) {
        std::vector<std::pair<CodePoint, double>> list(next.begin(), next.end());
        std::sort(list.begin(), list.end(), [&set](const auto& x, const auto& y) {
            if (x.second != y.second)
                return x.second > y.second;
            return set.rankOf(x.first) < set.rankOf(y.first);
        });
        if (list.size() > kMaxCandidateCharacters)
            list.resize(kMaxCandidateCharacters);
        Text value;
        for (const auto& [b, weight] : list)
            value += b;
        package.followUpCharacters.lines.emplace_back(Text(1, a), std::move(value));
    }
    report.figure("FollowUpCharacters keys", package.followUpCharacters.lines.size());
}

} // namespace lanmo::dictgen
