#include "table_builders.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace lanmo::dictgen {
namespace {

struct ToneMarked {
    std::string reading;  // "xíng"
    std::string toneless; // "xing"
};

std::vector<ToneMarked> readingsOf(const UnicodeDatabase& unicode, CodePoint c,
                                   std::initializer_list<std::string_view> fields) {
    std::vector<ToneMarked> out;
    for (std::string_view field : fields)
        for (auto& r : unihanReadings(unicode, c, field))
            if (std::none_of(out.begin(), out.end(), [&](const auto& o) { return o.reading == r; }))
                if (std::string s = tonelessSyllable(r); !s.empty())
                    out.push_back({std::move(r), std::move(s)});
    return out;
}

// Readings of today's use with their tone marks, the most used first (shares
// of the word list's readings); a syllable that only the older dictionaries
// mark takes their tones, one they do not mark at all stays toneless. A
// character known only to the dictionaries of the past shows theirs.
std::string readingsText(const UnicodeDatabase& unicode, const CharacterSet& set, CodePoint c) {
    const std::vector<ToneMarked> current = readingsOf(unicode, c, {"kMandarin", "kTGHZ2013"});
    const std::vector<ToneMarked> older = readingsOf(unicode, c, {"kXHC1983", "kHanyuPinyin"});
    std::vector<std::pair<std::string, double>> syllables; // in the sources' order
    const auto addSyllable = [&](const std::string& s, double share) {
        if (std::none_of(syllables.begin(), syllables.end(),
                         [&](const auto& o) { return o.first == s; }))
            syllables.emplace_back(s, share);
    };
    const CharacterInfo* info = set.find(c);
    const auto shareOf = [&](const std::string& s) {
        if (!info)
            return 0.0;
        const auto it = info->readings.find(s);
        return it == info->readings.end() ? 0.0 : it->second;
    };
    for (const auto& r : current)
        addSyllable(r.toneless, shareOf(r.toneless));
    if (info)
        for (const auto& [s, share] : info->readings)
            if (!info->pastReadings.contains(s))
                addSyllable(s, share);
    if (syllables.empty())
        for (const auto& r : older)
            addSyllable(r.toneless, shareOf(r.toneless));
    std::stable_sort(syllables.begin(), syllables.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });

    std::string text;
    const auto add = [&text](const std::string& reading) {
        if (!text.empty())
            text += ' ';
        text += reading;
    };
    for (const auto& [s, share] : syllables) {
        bool marked = false;
        for (const auto* source : {&current, &older}) {
            for (const auto& r : *source)
                if (r.toneless == s) {
                    add(r.reading);
                    marked = true;
                }
            if (marked)
                break;
        }
        if (!marked)
            add(s);
    }
    return text;
}

std::string strokeCount(const UnicodeDatabase& unicode, CodePoint c) {
    const std::string* total = unicode.unihan(c, "kTotalStrokes");
    if (!total)
        return {};
    // "6" or "7 8": the first count is the mainland one.
    return std::string(split(trim(*total), ' ').front());
}

// Chinese where CLDR names it or its plain form (the full-width "，" is a
// "逗号" too), else the Unicode name.
std::string symbolName(const UnicodeDatabase& unicode,
                       const std::unordered_map<CodePoint, std::string>& chineseNames,
                       CodePoint c) {
    if (const auto it = chineseNames.find(c); it != chineseNames.end())
        return it->second;
    const UnicodeCharacter* u = unicode.character(c);
    if (!u || u->name.empty() || u->name.front() == '<')
        return {};
    if ((u->decompositionTag == "<wide>" || u->decompositionTag == "<narrow>") &&
        u->decomposition.size() == 1)
        if (const auto it = chineseNames.find(u->decomposition.front()); it != chineseNames.end())
            return it->second;
    return u->name;
}

void collect(std::set<CodePoint>& into, const Text& text) {
    for (CodePoint c : text)
        if (c > ' ' && c != '=')
            into.insert(c);
}

std::set<CodePoint> offeredCharacters(const Package& p) {
    std::set<CodePoint> out;
    for (const NameValueTable* t : {&p.radicalRemainders, &p.strokeCharacters, &p.strokeComponents,
                                    &p.componentStrokeCharacters, &p.radicalCharacters,
                                    &p.fourCornerCharacters, &p.followUpCharacters})
        for (const auto& [name, value] : t->lines) {
            collect(out, value);
            if (t == &p.followUpCharacters)
                collect(out, name); // the last choice shown in the label
        }
    for (const LineTable* t :
         {&p.specialCharSets, &p.languageAlphabets, &p.radicalGroups, &p.syllableCharacters})
        for (const auto& line : *t)
            collect(out, line);
    return out;
}

} // namespace

void buildCharacterReadings(const UnicodeDatabase& unicode, const CharacterSet& set,
                            const std::unordered_map<CodePoint, std::string>& chineseNames,
                            Package& package, Report& report) {
    std::size_t withReading = 0;
    std::size_t generalWithout = 0;
    std::string generalWithoutList;
    for (CodePoint c : offeredCharacters(package)) {
        std::string readings = readingsText(unicode, set, c);
        std::string strokes = strokeCount(unicode, c);
        std::string name;
        if (!unicode.ideographic(c))
            name = symbolName(unicode, chineseNames, c);
        if (!readings.empty())
            ++withReading;
        if (const CharacterInfo* info = set.find(c);
            info && info->generalStandard && (readings.empty() || strokes.empty())) {
            ++generalWithout;
            generalWithoutList += toUtf8(c);
        }
        if (readings.empty() && strokes.empty() && name.empty())
            continue; // the panel says it knows nothing of it
        // Named by code point: the table's lookup ignores case, and "A" and
        // "a" are different characters.
        char hex[16];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
        package.characterReadings.lines.emplace_back(
            fromUtf8(hex), fromUtf8(readings + '|' + strokes + '|' + name));
    }
    report.figure("CharacterReadings entries", package.characterReadings.lines.size());
    report.figure("CharacterReadings characters with a reading", withReading);
    report.figure("General Standard characters without a reading or stroke count", generalWithout);
    if (generalWithout)
        report.failure("General Standard characters without a reading or stroke count: " +
                       generalWithoutList);
}

} // namespace lanmo::dictgen
