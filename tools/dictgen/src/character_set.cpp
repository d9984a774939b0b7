#include "character_set.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace lanmo::dictgen {
namespace {

constexpr double kMinorShare = 0.01; // a reading the sources give without a share

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    for (auto w : split(trim(s), ' '))
        if (!w.empty())
            out.push_back(w);
    return out;
}

// kHanyuPinyin / kXHC1983: "10028.100:zhōng,zhòng 10029.010:zhōng".
std::vector<std::string> indexedReadings(const std::string* field) {
    std::vector<std::string> out;
    if (!field)
        return out;
    for (auto entry : words(*field)) {
        const auto colon = entry.find(':');
        if (colon == std::string_view::npos)
            continue;
        for (auto r : split(entry.substr(colon + 1), ','))
            out.emplace_back(r);
    }
    return out;
}

// The readings of today's use: kMandarin, the General Standard dictionary's
// (kTGHZ2013), and for characters outside its table luna pinyin's readings
// with a share. Luna pinyin is a dictionary of traditional script: for a
// simplified form it also gives the readings of other characters written the
// same (蚕 tian) and old ones (底 de), so the table's characters take theirs
// from the General Standard dictionary alone.
std::set<std::string> currentReadings(CodePoint c, const CharacterInfo& info,
                                      const CharacterSources& sources) {
    std::set<std::string> current;
    if (const std::string* mandarin = sources.unicode.unihan(c, "kMandarin"))
        for (auto r : words(*mandarin))
            current.insert(tonelessSyllable(r));
    for (const auto& r : indexedReadings(sources.unicode.unihan(c, "kTGHZ2013")))
        current.insert(tonelessSyllable(r));
    if (const auto luna = sources.luna.find(c); luna != sources.luna.end() && !info.generalStandard)
        for (const auto& r : luna->second)
            if (r.percent != 0)
                current.insert(tonelessSyllable(r.syllable));
    current.erase(std::string());
    return current;
}

void addReadings(CodePoint c, CharacterInfo& info, const CharacterSources& sources) {
    if (const auto luna = sources.luna.find(c); luna != sources.luna.end()) {
        double given = 0;
        int unweighted = 0;
        for (const auto& r : luna->second) {
            if (r.percent >= 0)
                given += r.percent;
            else
                ++unweighted;
        }
        const double rest = unweighted ? std::max(0.0, 100.0 - given) / unweighted : 0;
        for (const auto& r : luna->second) {
            const std::string s = tonelessSyllable(r.syllable);
            if (s.empty())
                continue;
            const double share = std::max(kMinorShare, (r.percent >= 0 ? r.percent : rest) / 100);
            info.readings[s] = std::max(info.readings[s], share);
        }
    }
    const bool lunaKnows = !info.readings.empty();
    bool first = true;
    if (const std::string* mandarin = sources.unicode.unihan(c, "kMandarin")) {
        for (auto r : words(*mandarin)) {
            const std::string s = tonelessSyllable(r);
            if (!s.empty() && !info.readings.contains(s))
                info.readings[s] = (!lunaKnows && first) ? 1.0 : kMinorShare;
            first = false;
        }
    }
    for (const char* field : {"kTGHZ2013", "kHanyuPinyin", "kXHC1983"})
        for (const auto& r : indexedReadings(sources.unicode.unihan(c, field))) {
            const std::string s = tonelessSyllable(r);
            if (!s.empty() && !info.readings.contains(s))
                info.readings[s] = kMinorShare;
        }
    const std::set<std::string> current = currentReadings(c, info, sources);
    for (const auto& [syllable, share] : info.readings)
        if (!current.contains(syllable))
            info.pastReadings.insert(syllable);
}

void addRadicals(CodePoint c, CharacterInfo& info, const UnicodeDatabase& unicode,
                 const std::map<std::string, int>& radicalIndex) {
    const std::string* rs = unicode.unihan(c, "kRSUnicode");
    if (!rs)
        return;
    for (auto value : words(*rs)) {
        const auto dot = value.find('.');
        if (dot == std::string_view::npos)
            continue;
        std::string number(value.substr(0, dot));
        int remainder = 0;
        const auto tail = value.substr(dot + 1);
        std::from_chars(tail.data(), tail.data() + tail.size(), remainder);
        auto it = radicalIndex.find(number);
        while (it == radicalIndex.end() && !number.empty() && number.back() == '\'') {
            number.pop_back(); // a variant form without its own radical entry
            it = radicalIndex.find(number);
        }
        if (it == radicalIndex.end())
            continue;
        info.radicals.push_back({it->second, std::max(0, remainder)});
    }
}

void addFourCorner(CodePoint c, CharacterInfo& info, const UnicodeDatabase& unicode) {
    const std::string* fc = unicode.unihan(c, "kFourCornerCode");
    if (!fc)
        return;
    for (auto value : words(*fc)) {
        std::string code;
        for (char d : value)
            if (d >= '0' && d <= '9')
                code += d;
        if (code.size() >= 4 && std::find(info.fourCorner.begin(), info.fourCorner.end(), code) ==
                                    info.fourCorner.end())
            info.fourCorner.push_back(code);
    }
}

// The stroke source gives some characters a second sequence of another
// count (龙 also as 14 strokes, 辶 as 4). Where Unihan's total stroke counts
// confirm some sequences, only those stay, the mainland count first.
std::size_t checkStrokeCounts(std::unordered_map<CodePoint, std::vector<std::string>>& strokes,
                              const UnicodeDatabase& unicode) {
    std::size_t dropped = 0;
    for (auto& [c, sequences] : strokes) {
        const std::string* total = unicode.unihan(c, "kTotalStrokes");
        if (!total)
            continue;
        std::vector<std::size_t> counts;
        for (auto w : words(*total)) {
            std::size_t n = 0;
            std::from_chars(w.data(), w.data() + w.size(), n);
            counts.push_back(n);
        }
        auto rankOf = [&](const std::string& s) {
            const auto it = std::find(counts.begin(), counts.end(), s.size());
            return static_cast<std::size_t>(it - counts.begin());
        };
        std::vector<std::string> confirmed;
        for (const auto& s : sequences)
            if (rankOf(s) < counts.size())
                confirmed.push_back(s);
        if (confirmed.empty())
            continue;
        dropped += sequences.size() - confirmed.size();
        std::stable_sort(confirmed.begin(), confirmed.end(),
                         [&](const auto& a, const auto& b) { return rankOf(a) < rankOf(b); });
        sequences = std::move(confirmed);
    }
    return dropped;
}

// A character of the table that Unihan names as c's simplified form; 0 for none.
CodePoint simplifiedVariant(CodePoint c, const CharacterSet& set, const UnicodeDatabase& unicode) {
    const std::string* variants = unicode.unihan(c, "kSimplifiedVariant");
    if (!variants)
        return 0;
    for (auto v : words(*variants)) {
        const CodePoint s = parseCodePoint(v);
        const CharacterInfo* info = set.find(s);
        if (s != c && info && info->generalStandard)
            return s;
    }
    return 0;
}

std::vector<std::string_view> mandarin(CodePoint c, const UnicodeDatabase& unicode) {
    const std::string* field = unicode.unihan(c, "kMandarin");
    return field ? words(*field) : std::vector<std::string_view>{};
}

// Variant forms the frequency list writes (衆 爲 裏 喫) often lack a
// kSimplifiedVariant; their semantic or Z variants lead to the simplified
// form. Taken only when all lead to one character that shares a toned
// reading with c, as the variant data also links characters of other
// meanings (餵 wèi to 諉 wěi).
CodePoint variantsSimplifiedForm(CodePoint c, const CharacterSet& set,
                                 const UnicodeDatabase& unicode) {
    std::vector<CodePoint> found;
    for (const char* field : {"kSemanticVariant", "kZVariant"}) {
        const std::string* variants = unicode.unihan(c, field);
        if (!variants)
            continue;
        for (auto v : words(*variants)) {
            const CodePoint variant = parseCodePoint(v.substr(0, v.find('<')));
            const CharacterInfo* info = set.find(variant);
            const CodePoint s =
                info && info->generalStandard ? variant : simplifiedVariant(variant, set, unicode);
            if (s && s != c && std::ranges::count(found, s) == 0)
                found.push_back(s);
        }
    }
    if (found.size() != 1)
        return 0;
    const auto readings = mandarin(c, unicode);
    for (auto r : mandarin(found.front(), unicode))
        if (std::ranges::count(readings, r) > 0)
            return found.front();
    return 0;
}

// Weight of a word containing source, counted for target (the same character
// or the simplified form source stands for): each of target's readings gets
// the part source's shares give it; where they give none, target's own shares
// apply.
void addWeight(CharacterInfo& target, const CharacterInfo& source, double weight) {
    target.frequency += weight;
    bool shared = false;
    for (const auto& [syllable, share] : source.readings)
        if (target.readings.contains(syllable)) {
            target.readingWeights[syllable] += weight * share;
            shared = true;
        }
    if (!shared)
        for (const auto& [syllable, share] : target.readings)
            target.readingWeights[syllable] += weight * share;
}

} // namespace

std::vector<std::string> unihanReadings(const UnicodeDatabase& unicode, CodePoint c,
                                        std::string_view field) {
    const std::string* value = unicode.unihan(c, field);
    if (field != "kMandarin")
        return indexedReadings(value);
    std::vector<std::string> out;
    if (value)
        for (auto r : words(*value))
            out.emplace_back(r);
    return out;
}

int generalStandardLevel(std::string_view field) {
    const auto colon = field.find(':');
    const auto digits = field.substr(colon == std::string_view::npos ? 0 : colon + 1);
    int number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return number <= 0 ? kOutsideLevels : number <= 3500 ? 1 : number <= 6500 ? 2 : 3;
}

std::string tonelessSyllable(std::string_view pinyin) {
    const QString decomposed =
        QString::fromUtf8(pinyin.data(), static_cast<qsizetype>(pinyin.size()))
            .normalized(QString::NormalizationForm_D)
            .toLower();
    std::string out;
    for (QChar q : decomposed) {
        const char16_t u = q.unicode();
        if (u >= u'a' && u <= u'z')
            out += static_cast<char>(u);
        else if (u == 0x0308 && !out.empty() && out.back() == 'u')
            out.back() = 'v';
        else if (u >= 0x0300 && u <= 0x036F)
            continue; // tone marks, and the circumflex of ê
        else
            return {};
    }
    return out;
}

CharacterSet buildCharacterSet(const CharacterSources& sources) {
    const UnicodeDatabase& unicode = sources.unicode;
    CharacterSet set;
    set.knownStrokes = sources.strokes;
    set.droppedStrokeSequences = checkStrokeCounts(set.knownStrokes, unicode);
    set.fourCornerCoded = unicode.withUnihanField("kFourCornerCode");
    set.pinyinSources = {"Unihan kMandarin", "Unihan kTGHZ2013", "Unihan kHanyuPinyin",
                         "Unihan kXHC1983", "rime luna_pinyin"};

    std::map<std::string, int> radicalIndex;
    for (const auto& r : unicode.radicals()) {
        Radical radical{r.number, r.ideograph, {}};
        if (const auto it = set.knownStrokes.find(r.ideograph); it != set.knownStrokes.end())
            radical.strokes = it->second.front();
        radicalIndex.emplace(r.number, static_cast<int>(set.radicals.size()));
        set.radicals.push_back(std::move(radical));
    }

    for (const auto& [c, sequences] : set.knownStrokes)
        if (c <= 0xFFFF && unicode.ideographic(c))
            set.characters[c].strokes = sequences;
    for (CodePoint c : unicode.withUnihanField("kTGH")) {
        auto& info = set.characters[c];
        info.generalStandard = true;
        info.level = generalStandardLevel(*unicode.unihan(c, "kTGH"));
        if (!info.strokes.empty())
            continue;
        if (const auto it = set.knownStrokes.find(c); it != set.knownStrokes.end()) {
            info.strokes = it->second;
            continue;
        }
        if (std::string composed = sources.ids.composeStrokes(c, set.knownStrokes);
            !composed.empty()) {
            info.strokes.push_back(std::move(composed));
            info.composedStrokes = true;
            set.composedStrokes.push_back(c);
            set.knownStrokes[c] = info.strokes;
        } else {
            set.withoutStrokes.push_back(c);
        }
    }

    for (const auto& [c, info] : set.characters) {
        if (const CodePoint s = simplifiedVariant(c, set, unicode)) {
            (info.generalStandard ? set.sharedForms : set.simplified).emplace(c, s);
        } else if (!info.generalStandard) {
            if (const CodePoint v = variantsSimplifiedForm(c, set, unicode)) {
                set.simplified.emplace(c, v);
                ++set.simplifiedThroughVariants;
            }
        }
    }

    for (auto& [c, info] : set.characters) {
        addReadings(c, info, sources);
        addRadicals(c, info, unicode, radicalIndex);
        addFourCorner(c, info, unicode);
    }
    // A traditional form follows its simplified form: what is no longer read
    // so in simplified script (这 zhei) is not for its traditional form either.
    // The table's own characters keep the readings its dictionary gives them.
    for (const auto& [traditional, simple] : set.simplified) {
        CharacterInfo& info = set.characters.at(traditional);
        for (const auto& syllable : set.characters.at(simple).pastReadings)
            if (info.readings.contains(syllable))
                info.pastReadings.insert(syllable);
    }

    // The frequency list is written in traditional script: its counts go to
    // the simplified forms the panel's users write.
    for (const auto& word : sources.essay)
        for (CodePoint c : word.text)
            if (auto it = set.characters.find(c); it != set.characters.end()) {
                CharacterInfo& info = it->second;
                const CodePoint simple = set.simplifiedFormOf(c);
                if (!simple) {
                    addWeight(info, info, word.weight);
                    continue;
                }
                addWeight(info, info,
                          word.weight *
                              (info.generalStandard ? kSharedFormShare : kTraditionalShare));
                addWeight(set.characters[simple], info, word.weight);
            }

    std::vector<CodePoint> order;
    order.reserve(set.characters.size());
    for (const auto& [c, info] : set.characters)
        order.push_back(c);
    // The table's levels first: a user of simplified script expects its
    // everyday characters before rarer and traditional ones.
    std::sort(order.begin(), order.end(), [&](CodePoint a, CodePoint b) {
        const auto& x = set.characters.at(a);
        const auto& y = set.characters.at(b);
        if (x.level != y.level)
            return x.level < y.level;
        if (x.frequency != y.frequency)
            return x.frequency > y.frequency;
        return a < b;
    });
    for (std::size_t i = 0; i < order.size(); ++i)
        set.rank[order[i]] = static_cast<int>(i);
    return set;
}

} // namespace lanmo::dictgen
