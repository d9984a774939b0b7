#include "candidate_index.h"

#include <algorithm>
#include <unordered_set>

namespace lanmo::dictgen {

Text digitsText(const std::string& digits) {
    return Text(digits.begin(), digits.end());
}

void CandidateIndex::add(const Text& key, CodePoint c, bool exact) {
    entries_[key].push_back({c, exact});
}

NameValueTable CandidateIndex::finish(const std::function<int(CodePoint)>& rank, std::size_t limit,
                                      std::vector<Text>* truncated,
                                      std::vector<std::size_t>* exactCounts) const {
    NameValueTable table;
    table.lines.reserve(entries_.size());
    for (const auto& [key, list] : entries_) {
        std::vector<Entry> sorted = list;
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Entry& a, const Entry& b) {
            if (a.exact != b.exact)
                return a.exact;
            const int ra = rank(a.c);
            const int rb = rank(b.c);
            return ra != rb ? ra < rb : a.c < b.c;
        });
        Text value;
        std::size_t exact = 0;
        std::unordered_set<CodePoint> seen;
        for (const auto& e : sorted) {
            if (!seen.insert(e.c).second)
                continue;
            if (value.size() == limit) {
                if (truncated)
                    truncated->push_back(key);
                break;
            }
            value += e.c;
            exact += e.exact;
        }
        if (exactCounts)
            exactCounts->push_back(exact);
        table.lines.emplace_back(key, std::move(value));
    }
    return table;
}

} // namespace lanmo::dictgen
