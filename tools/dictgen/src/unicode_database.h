#pragma once

#include "text.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lanmo::dictgen {

struct UnicodeCharacter {
    std::string name;
    std::string category;                 // general category, "Lu", "Sm", ...
    std::string decompositionTag;         // "" canonical, else "<square>" and the like
    std::vector<CodePoint> decomposition; // empty when there is none
    std::string numericValue;             // field 8, "" when none
    CodePoint uppercase = 0;
};

struct UnicodeBlock {
    std::string name;
    CodePoint first = 0;
    CodePoint last = 0;
};

// One radical of CJKRadicals.txt: "120'" is the simplified form of 120.
struct RadicalEntry {
    std::string number;
    CodePoint ideograph = 0;
};

// The parts of the Unicode Character Database that the tables come from:
// UnicodeData.txt, Blocks.txt, PropList.txt (Ideographic), CJKRadicals.txt
// and the Unihan fields listed in unihan.cpp.
class UnicodeDatabase {
public:
    explicit UnicodeDatabase(const std::filesystem::path& directory);

    const UnicodeCharacter* character(CodePoint c) const;
    // The code point with that exact name, or 0.
    CodePoint named(std::string_view name) const;
    // The precomposed letter whose canonical decomposition is base + mark, or 0.
    CodePoint composed(CodePoint base, CodePoint mark) const;
    // The assigned code points of a block, in order; throws if no such block.
    std::vector<CodePoint> block(std::string_view name) const;
    // Code points in order, for walking the whole repertoire.
    const std::map<CodePoint, UnicodeCharacter>& characters() const { return characters_; }
    bool ideographic(CodePoint c) const { return ideographic_.contains(c); }

    // Unihan: the value of a field, or nullptr.
    const std::string* unihan(CodePoint c, std::string_view field) const;
    // Unihan: every code point carrying a field, in order.
    std::vector<CodePoint> withUnihanField(std::string_view field) const;

    const std::vector<RadicalEntry>& radicals() const { return radicals_; }

private:
    void readUnicodeData(const std::filesystem::path& file);
    void readBlocks(const std::filesystem::path& file);
    void readIdeographic(const std::filesystem::path& file);
    void readRadicals(const std::filesystem::path& file);
    void readUnihan(const std::filesystem::path& file);

    std::map<CodePoint, UnicodeCharacter> characters_;
    std::unordered_map<std::string, CodePoint> byName_;
    std::map<std::pair<CodePoint, CodePoint>, CodePoint> compositions_;
    std::vector<UnicodeBlock> blocks_;
    std::unordered_set<CodePoint> ideographic_;
    std::vector<RadicalEntry> radicals_;
    std::map<CodePoint, std::map<std::string, std::string, std::less<>>> unihan_;
};

} // namespace lanmo::dictgen
