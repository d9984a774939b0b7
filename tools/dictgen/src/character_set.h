#pragma once

#include "ids.h"
#include "rime_data.h"
#include "text.h"
#include "unicode_database.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace lanmo::dictgen {

// The level of a character outside the General Standard table.
constexpr int kOutsideLevels = 4;

struct RadicalPlace {
    int radical = 0;   // index into CharacterSet::radicals
    int remainder = 0; // residual strokes
};

struct CharacterInfo {
    std::vector<std::string> strokes; // stroke digits, the first one is the usual one
    bool composedStrokes = false;     // built from its components' sequences
    bool generalStandard = false;     // in the General Standard Chinese Characters table
    int level = kOutsideLevels;       // its level there: 1 (most common) to 3
    double frequency = 0;             // weight in the word frequency list
    std::vector<RadicalPlace> radicals;
    std::vector<std::string> fourCorner;    // digits, fifth digit included when given
    std::map<std::string, double> readings; // toneless syllable -> share (0..1]
    // Readings no source of today's use gives (kHanyuPinyin and kXHC1983
    // keep those of the past: 底 de, 夏 jia, 活 guo).
    std::set<std::string> pastReadings;
    // Weight per reading: the words' weights by the shares of the form the
    // list writes (種's zhong goes to 种, whose own share of zhong is tiny).
    std::map<std::string, double> readingWeights;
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
// The same for a character of the table that the list also writes for
// another one of it (乾 for 干, 著 for 着): which is meant the list cannot
// tell, so the simplified form gets the whole weight and this one half.
constexpr double kSharedFormShare = 0.5;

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
    std::unordered_map<CodePoint, int> rank; // display order: level, frequency, code point
    // Traditional forms outside the General Standard table -> their simplified
    // form in it (Unihan kSimplifiedVariant, else a semantic or Z variant
    // that is or has one, with a Mandarin reading in common: 衆 -> 眾 -> 众).
    std::unordered_map<CodePoint, CodePoint> simplified;
    std::size_t simplifiedThroughVariants = 0; // of them, found the second way
    // Characters of the table that are also the traditional form of another
    // one of it -> that one (乾 -> 干, 覆 -> 复).
    std::unordered_map<CodePoint, CodePoint> sharedForms;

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
    // The simplified form c is written for, from either map; 0 for none.
    CodePoint simplifiedFormOf(CodePoint c) const {
        if (const auto it = simplified.find(c); it != simplified.end())
            return it->second;
        const auto it = sharedForms.find(c);
        return it == sharedForms.end() ? 0 : it->second;
    }
    int levelOf(CodePoint c) const {
        const CharacterInfo* info = find(c);
        return info ? info->level : kOutsideLevels;
    }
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

// Unihan kTGH "2013:113" -> 1: the table's levels end at numbers 3500, 6500
// and 8105.
int generalStandardLevel(std::string_view kTGH);

// The readings, tone marks and all, of one Unihan field: kMandarin, or one
// that gives them by dictionary place (kTGHZ2013, kXHC1983, kHanyuPinyin).
std::vector<std::string> unihanReadings(const UnicodeDatabase& unicode, CodePoint c,
                                        std::string_view field);

// "zhōng" -> "zhong", "lüè" -> "lve"; empty when the text is no syllable.
std::string tonelessSyllable(std::string_view pinyin);

} // namespace lanmo::dictgen
