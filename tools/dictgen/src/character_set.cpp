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
    for (const char* field : {"kHanyuPinyin", "kXHC1983"})
        for (const auto& r : indexedReadings(sources.unicode.unihan(c, field))) {
            const std::string s = tonelessSyllable(r);
            if (!s.empty() && !info.readings.contains(s))
                info.readings[s] = kMinorShare;
        }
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

} // namespace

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
    set.pinyinSources = {"Unihan kMandarin", "Unihan kHanyuPinyin", "Unihan kXHC1983",
                         "rime luna_pinyin"};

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
        const std::string* variants = unicode.unihan(c, "kSimplifiedVariant");
        if (info.generalStandard || !variants)
            continue;
        for (auto v : words(*variants)) {
            const CodePoint s = parseCodePoint(v);
            const auto it = set.characters.find(s);
            if (s != c && it != set.characters.end() && it->second.generalStandard) {
                set.simplified.emplace(c, s);
                break;
            }
        }
    }

    // The frequency list is written in traditional script: its counts go to
    // the simplified forms the panel's users write.
    for (const auto& word : sources.essay)
        for (CodePoint c : word.text)
            if (auto it = set.characters.find(c); it != set.characters.end()) {
                const auto simple = set.simplified.find(c);
                if (simple == set.simplified.end()) {
                    it->second.frequency += word.weight;
                } else {
                    it->second.frequency += word.weight * kTraditionalShare;
                    set.characters[simple->second].frequency += word.weight;
                }
            }

    for (auto& [c, info] : set.characters) {
        addReadings(c, info, sources);
        addRadicals(c, info, unicode, radicalIndex);
        addFourCorner(c, info, unicode);
    }

    std::vector<CodePoint> order;
    order.reserve(set.characters.size());
    for (const auto& [c, info] : set.characters)
        order.push_back(c);
    std::sort(order.begin(), order.end(), [&](CodePoint a, CodePoint b) {
        const auto& x = set.characters.at(a);
        const auto& y = set.characters.at(b);
        if (x.frequency != y.frequency)
            return x.frequency > y.frequency;
        if (x.generalStandard != y.generalStandard)
            return x.generalStandard;
        return a < b;
    });
    for (std::size_t i = 0; i < order.size(); ++i)
        set.rank[order[i]] = static_cast<int>(i);
    return set;
}

} // namespace lanmo::dictgen
