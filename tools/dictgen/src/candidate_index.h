#pragma once

#include "package.h"
#include "text.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lanmo::dictgen {

// Collects the characters filed under each key of a name=value table and
// orders them: by the group the caller gives each (lower first), then by
// rank, then by code point. A character filed twice under one key stands at
// the first of its places.
class CandidateIndex {
public:
    // exact: the key is the character's whole code, not only the start of it.
    using Group = std::function<int(CodePoint c, bool exact)>;
    using Rank = std::function<int(CodePoint c)>;

    void add(const Text& key, CodePoint c, bool exact);
    bool empty() const { return entries_.empty(); }

    // Names in key order. A value longer than limit is cut there and its key
    // noted in truncated; exact gets, per value, which of its characters are
    // exact matches.
    NameValueTable finish(const Group& group, const Rank& rank, std::size_t limit,
                          std::vector<Text>* truncated = nullptr,
                          std::vector<std::vector<bool>>* exact = nullptr) const;

private:
    struct Entry {
        CodePoint c;
        bool exact;
    };
    std::map<Text, std::vector<Entry>> entries_;
};

// Exact matches before the longer codes, each part by rank.
int exactMatchesFirst(CodePoint c, bool exact);

Text digitsText(const std::string& digits);

} // namespace lanmo::dictgen
