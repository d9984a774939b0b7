#pragma once

#include "package.h"
#include "text.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lanmo::dictgen {

// Collects the characters filed under each key of a name=value table and
// orders them: exact matches first (the key is a character's whole code, not
// only the start of it), then by the given rank, then by code point.
class CandidateIndex {
public:
    void add(const Text& key, CodePoint c, bool exact);
    bool empty() const { return entries_.empty(); }

    // Names in key order. A value longer than limit is cut there and its key
    // noted in truncated; exactCounts gets each value's number of exact matches.
    NameValueTable finish(const std::function<int(CodePoint)>& rank, std::size_t limit,
                          std::vector<Text>* truncated = nullptr,
                          std::vector<std::size_t>* exactCounts = nullptr) const;

private:
    struct Entry {
        CodePoint c;
        bool exact;
    };
    std::map<Text, std::vector<Entry>> entries_;
};

Text digitsText(const std::string& digits);

} // namespace lanmo::dictgen
