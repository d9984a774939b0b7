#include "candidate_index.h"

#include <algorithm>
#include <unordered_set>

namespace lanmo::dictgen {

Text digitsText(const std::string& digits) {
    return Text(digits.begin(), digits.end());
}

int exactMatchesFirst(CodePoint, bool exact) {
    return exact ? 0 : 1;
}

void CandidateIndex::add(const Text& key, CodePoint c, bool exact) {
    entries_[key].push_back({c, exact});
}

NameValueTable CandidateIndex::finish(const Group& group, const Rank& rank, std::size_t limit,
                                      std::vector<Text>* truncated,
                                      std::vector<std::vector<bool>>* exact) const {
    NameValueTable table;
    table.lines.reserve(entries_.size());
    struct Placed {
        CodePoint c;
        bool exact;
        int group;
        int rank;
    };
    for (const auto& [key, list] : entries_) {
        std::vector<Placed> sorted;
        sorted.reserve(list.size());
        for (const auto& e : list)
            sorted.push_back({e.c, e.exact, group(e.c, e.exact), rank(e.c)});
        std::stable_sort(sorted.begin(), sorted.end(), [](const Placed& a, const Placed& b) {
            if (a.group != b.group)
                return a.group < b.group;
            return a.rank != b.rank ? a.rank < b.rank : a.c < b.c;
        });
        Text value;
        std::vector<bool> flags;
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
            flags.push_back(e.exact);
        }
        if (exact)
            exact->push_back(std::move(flags));
        table.lines.emplace_back(key, std::move(value));
    }
    return table;
}

} // namespace lanmo::dictgen
