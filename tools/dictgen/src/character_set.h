#pragma once

#include "ids.h"
#include "rime_data.h"
#include "text.h"
#include "unicode_database.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace lanmo::dictgen {

struct RadicalPlace {
    int radical = 0;   // index into CharacterSet::radicals
    int remainder = 0; // residual strokes
};

struct CharacterInfo {
    std::vector<std::string> strokes; // stroke digits, the first one is the usual one
    bool composedStrokes = false;     // built from its components' sequences
    bool generalStandard = false;     // in the General Standard Chinese Characters table
    double frequency = 0;             // weight in the word frequency list
    std::vector<RadicalPlace> radicals;
    std::vector<std::string> fourCorner;    // digits, fifth digit included when given
    std::map<std::string, double> readings; // toneless syllable -> share (0..1]
};

struct Radical {
    std::string number; // "120", or "120'" for the simplified form
    CodePoint character = 0;
    std::string strokes;
};

// The characters the panel offers, with all that is known of each.
// A character's weight where the frequency list writes it in traditional
// script but the General Standard table has a simplified form: it keeps a
// small part, so it still sorts among the rare characters.
constexpr double kTraditionalShare = 0.01;

struct CharacterSet {
    std::map<CodePoint, CharacterInfo> characters;
    std::vector<Radical> radicals; // in radical-number order
    // Stroke sequences of every character the stroke source knows (also
    // those outside the set: components need them).
    std::unordered_map<CodePoint, std::vector<std::string>> knownStrokes;
    std::vector<CodePoint> composedStrokes;  // General Standard, sequence built from components
    std::vector<CodePoint> withoutStrokes;   // General Standard, still without a sequence
    std::vector<std::string> pinyinSources;  // which reading sources were read
    std::size_t droppedStrokeSequences = 0;  // of a count Unihan does not confirm
    std::vector<CodePoint> fourCornerCoded;  // every character Unihan gives a four-corner code
    bool componentData = false;              // ideographic description sequences read
    std::unordered_map<CodePoint, int> rank; // display order: frequency, table, code point
    // Traditional forms outside the General Standard table -> their simplified
    // form in it (Unihan kSimplifiedVariant).
    std::unordered_map<CodePoint, CodePoint> simplified;

    // A word of the (traditional-script) frequency list in simplified script.
    Text toSimplified(const Text& word) const {
        Text out = word;
        for (CodePoint& c : out)
            if (const auto it = simplified.find(c); it != simplified.end())
                c = it->second;
        return out;
    }

    const CharacterInfo* find(CodePoint c) const {
        const auto it = characters.find(c);
        return it == characters.end() ? nullptr : &it->second;
    }
    bool contains(CodePoint c) const { return characters.contains(c); }
    int rankOf(CodePoint c) const {
        const auto it = rank.find(c);
        return it == rank.end() ? 1 << 30 : it->second;
    }
};

struct CharacterSources {
    const UnicodeDatabase& unicode;
    std::unordered_map<CodePoint, std::vector<std::string>> strokes;
    std::unordered_map<CodePoint, std::vector<Reading>> luna;
    std::vector<Word> essay;
    const IdeographicDescriptions& ids;
};

CharacterSet buildCharacterSet(const CharacterSources& sources);

// "zhōng" -> "zhong", "lüè" -> "lve"; empty when the text is no syllable.
std::string tonelessSyllable(std::string_view pinyin);

} // namespace lanmo::dictgen
