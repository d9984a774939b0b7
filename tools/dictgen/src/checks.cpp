#include "checks.h"

#include <QString>

#include <algorithm>
#include <array>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace lanmo::dictgen {
namespace {

constexpr std::array<std::size_t, 24> kSyllableOffsets = {0,   5,   21,  56,  79,  83,  93,  112,
                                                          131, 145, 164, 189, 209, 235, 237, 254,
                                                          268, 282, 317, 336, 345, 359, 374, 411};
constexpr std::string_view kInitials = "abcdefghjklmnopqrstwxyz";

using Lookup = std::unordered_map<Text, const Text*>;

class Checker {
public:
    Checker(const CharacterSet& set, Report& report) : set_(set), report_(report) {}

    void fail(const std::string& what) {
        if (++failures_ <= 50)
            report_.failure(what);
        else if (failures_ == 51)
            report_.failure("(further failures left out)");
    }

    bool allowed(CodePoint c) const {
        if (c <= 0xFFFF)
            return !(c >= 0xD800 && c <= 0xDFFF);
        const CharacterInfo* info = set_.find(c);
        return info && info->generalStandard;
    }

    void text(const std::string& where, const Text& t, bool lineBreaksAllowed) {
        for (CodePoint c : t) {
            if (!allowed(c)) {
                fail(where + ": character U+" + QString::number(c, 16).toUpper().toStdString() +
                     " outside the Basic Multilingual Plane and the General Standard table");
                return;
            }
            if (!lineBreaksAllowed && (c == '\r' || c == '\n')) {
                fail(where + ": line break inside a line");
                return;
            }
        }
    }

    // Every value within 256 pages, counted in whole characters; names unique
    // (the lookup ignores letter case) and free of "=".
    Lookup nameValues(const char* table, const NameValueTable& t, std::size_t limit,
                      bool valueLineBreaks = false) {
        Lookup lookup;
        std::unordered_set<std::string> names;
        for (const auto& [name, value] : t.lines) {
            const std::string where = std::string(table) + "[" + toUtf8(name) + "]";
            if (name.empty() || name.find(U'=') != Text::npos)
                fail(where + ": empty name or name with \"=\"");
            if (!names.insert(QString::fromStdU32String(name).toCaseFolded().toStdString()).second)
                fail(where + ": name given twice");
            if (value.empty())
                fail(where + ": empty value");
            if (value.size() > limit)
                fail(where + ": " + std::to_string(value.size()) + " characters, more than " +
                     std::to_string(limit));
            if (!valueLineBreaks && value.find_first_of(U" \u3000,") != Text::npos)
                fail(where + ": separator inside a value");
            text(where, name, false);
            text(where, value, valueLineBreaks);
            lookup.emplace(name, &value);
        }
        return lookup;
    }

    void lines(const char* table, const LineTable& t, std::size_t limit) {
        for (std::size_t i = 0; i < t.size(); ++i) {
            const std::string where = std::string(table) + " line " + std::to_string(i);
            if (t[i].size() > limit)
                fail(where + ": " + std::to_string(t[i].size()) + " characters, more than " +
                     std::to_string(limit));
            text(where, t[i], false);
        }
    }

    std::size_t failures() const { return failures_; }

private:
    const CharacterSet& set_;
    Report& report_;
    std::size_t failures_ = 0;
};

bool holds(const Lookup& table, const Text& key, CodePoint c) {
    const auto it = table.find(key);
    return it != table.end() && it->second->find(c) != Text::npos;
}

Text digits(const std::string& s) {
    return Text(s.begin(), s.end());
}

Text item(int remainder) {
    return fromUtf8(std::to_string(remainder) + "画");
}

std::vector<Text> splitLines(const Text& value) {
    std::vector<Text> out;
    Text current;
    for (CodePoint c : value) {
        if (c == '\n' || c == '\r') {
            if (!current.empty())
                out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        out.push_back(current);
    return out;
}

std::string percent(std::size_t part, std::size_t whole) {
    return std::to_string(part) + " of " + std::to_string(whole);
}

} // namespace

void checkPackage(const Package& p, const CharacterSet& set, Report& report) {
    Checker check(set, report);

    const Lookup remainders =
        check.nameValues("RadicalRemainders", p.radicalRemainders, kMaxCandidateCharacters, true);
    const Lookup strokes =
        check.nameValues("StrokeCharacters", p.strokeCharacters, kMaxCandidateCharacters);
    check.nameValues("StrokeComponents", p.strokeComponents, kMaxKeyCharacters);
    check.nameValues("ComponentStrokeCharacters", p.componentStrokeCharacters,
                     kMaxCandidateCharacters);
    const Lookup radicals =
        check.nameValues("RadicalCharacters", p.radicalCharacters, kMaxCandidateCharacters);
    const Lookup fourCorner =
        check.nameValues("FourCornerCharacters", p.fourCornerCharacters, kMaxCandidateCharacters);
    const Lookup followUp =
        check.nameValues("FollowUpCharacters", p.followUpCharacters, kMaxCandidateCharacters);
    check.lines("RadicalGroups", p.radicalGroups, kMaxKeyCharacters);
    check.lines("SyllableCharacters", p.syllableCharacters, kMaxCandidateCharacters);
    check.lines("PinyinSyllables", p.pinyinSyllables, kMaxCandidateCharacters);
    check.lines("SpecialCharSets", p.specialCharSets, kMaxCandidateCharacters);
    check.lines("LanguageAlphabets", p.languageAlphabets, kMaxCandidateCharacters);
    check.lines("SpecialCharSetNames", p.specialCharSetNames, kMaxCandidateCharacters);
    check.lines("LanguageNames", p.languageNames, kMaxCandidateCharacters);

    for (const auto& [name, value] : p.strokeCharacters.lines)
        if (name.find_first_not_of(U"12345") != Text::npos)
            check.fail("StrokeCharacters name " + toUtf8(name) + " is not stroke digits");
    for (const auto& [name, value] : p.strokeComponents.lines)
        if (name.find_first_not_of(U"12345") != Text::npos)
            check.fail("StrokeComponents name " + toUtf8(name) + " is not stroke digits");
    for (const auto& [name, value] : p.componentStrokeCharacters.lines)
        if (name.size() < 2 || name.find_first_not_of(U"12345", 1) != Text::npos)
            check.fail("ComponentStrokeCharacters name " + toUtf8(name) +
                       " is not a component and stroke digits");
    for (const auto& [name, value] : p.fourCornerCharacters.lines)
        if (name.find_first_not_of(U"0123456789") != Text::npos)
            check.fail("FourCornerCharacters name " + toUtf8(name) + " is not a code");

    // Radical groups: eleven lines of single radicals, each with its list of
    // remaining strokes, every item of which is a RadicalCharacters suffix.
    if (p.radicalGroups.size() < 11)
        check.fail("RadicalGroups has fewer than 11 lines");
    else if (p.radicalGroups[0].empty())
        check.fail("RadicalGroups line 0 is empty");
    for (const auto& [name, value] : p.radicalRemainders.lines) {
        if (name.size() != 1)
            check.fail("RadicalRemainders name " + toUtf8(name) + " is not one radical");
        for (const auto& x : splitLines(value))
            if (!radicals.contains(name + x))
                check.fail("RadicalRemainders item " + toUtf8(name) + toUtf8(x) +
                           " is no RadicalCharacters name");
    }
    for (std::size_t g = 0; g < p.radicalGroups.size(); ++g)
        for (CodePoint r : p.radicalGroups[g])
            if (!remainders.contains(Text(1, r)) || !radicals.contains(Text(1, r)))
                check.fail("radical " + toUtf8(r) + " of group " + std::to_string(g) +
                           " has no characters or no remaining-strokes list");
    for (const auto& [name, value] : p.strokeComponents.lines)
        for (CodePoint c : value)
            if (!radicals.contains(Text(1, c)))
                check.fail("component " + toUtf8(c) + " has no RadicalCharacters value");

    // Syllables: 411, grouped by initial with the fixed group sizes.
    if (p.pinyinSyllables.size() != 411 || p.syllableCharacters.size() != 411) {
        check.fail("PinyinSyllables / SyllableCharacters hold " +
                   std::to_string(p.pinyinSyllables.size()) + " / " +
                   std::to_string(p.syllableCharacters.size()) + " lines, not 411");
    } else {
        for (std::size_t i = 0; i < kInitials.size(); ++i)
            for (std::size_t f = kSyllableOffsets[i]; f < kSyllableOffsets[i + 1]; ++f)
                if (p.pinyinSyllables[f].empty() ||
                    p.pinyinSyllables[f].front() != CodePoint(kInitials[i]) ||
                    p.pinyinSyllables[f].find_first_not_of(U"abcdefghijklmnopqrstuvwxyz") !=
                        Text::npos)
                    check.fail("syllable " + std::to_string(f) + " \"" +
                               toUtf8(p.pinyinSyllables[f]) + "\" does not belong to initial " +
                               std::string(1, kInitials[i]));
        for (std::size_t f = 0; f < 411; ++f)
            if (p.syllableCharacters[f].empty())
                check.fail("SyllableCharacters line " + std::to_string(f) + " is empty");
    }

    // Character mode: a set for every name, at least one language, English first.
    if (p.specialCharSets.size() != p.specialCharSetNames.size() ||
        p.languageAlphabets.size() != p.languageNames.size())
        check.fail("a character set or alphabet line per name is missing");
    if (p.languageAlphabets.empty() || p.specialCharSets.empty())
        check.fail("no language alphabets or no special character sets");
    else if (p.languageNames.front() != fromUtf8("英语") ||
             p.specialCharSetNames.front() != fromUtf8("大写数字"))
        check.fail("the first set is not 大写数字 or the first language not 英语");
    for (const auto* table : {&p.specialCharSets, &p.languageAlphabets})
        for (const auto& line : *table)
            if (line.empty())
                check.fail("an empty character set or alphabet");

    // Coverage of the General Standard table and of the four-corner codes.
    std::unordered_set<CodePoint> bySyllable;
    for (const auto& line : p.syllableCharacters)
        bySyllable.insert(line.begin(), line.end());
    std::size_t standard = 0, standardStrokes = 0, standardRadical = 0, standardPinyin = 0;
    std::size_t all = 0, allStrokes = 0, allRadical = 0, allPinyin = 0, coded = 0, allCoded = 0,
                followed = 0;
    struct Unreachable {
        CodePoint c;
        bool strokes, radical, pinyin;
    };
    std::vector<Unreachable> unreachable;
    for (const auto& [c, info] : set.characters) {
        const bool s =
            std::any_of(info.strokes.begin(), info.strokes.end(),
                        [&](const std::string& q) { return holds(strokes, digits(q), c); });
        const bool r = std::any_of(info.radicals.begin(), info.radicals.end(), [&](const auto& pl) {
            const Text radical(1, set.radicals[static_cast<std::size_t>(pl.radical)].character);
            const auto list = remainders.find(radical);
            return list != remainders.end() &&
                   std::ranges::count(splitLines(*list->second), item(pl.remainder)) > 0 &&
                   holds(radicals, radical + item(pl.remainder), c);
        });
        const bool y = bySyllable.contains(c);
        ++all;
        allStrokes += s;
        allRadical += r;
        allPinyin += y;
        followed += followUp.contains(Text(1, c));
        if (!info.fourCorner.empty()) {
            ++allCoded;
            const bool found = std::all_of(
                info.fourCorner.begin(), info.fourCorner.end(),
                [&](const std::string& code) { return holds(fourCorner, digits(code), c); });
            coded += found;
            if (!found)
                check.fail("four-corner code of " + toUtf8(c) + " not found");
        }
        if (!info.generalStandard)
            continue;
        ++standard;
        standardStrokes += s;
        standardRadical += r;
        standardPinyin += y;
        if (!s || !r || !y)
            unreachable.push_back({c, s, r, y});
    }
    if (standard != 8105)
        check.fail("the General Standard table has " + std::to_string(standard) +
                   " characters, not 8105");
    std::string missing;
    for (const auto& u : unreachable) {
        // Without component data the characters the stroke source lacks
        // cannot be composed: the report lists them, the package stays usable.
        const bool expected = !set.componentData && !u.strokes && u.radical && u.pinyin &&
                              std::ranges::count(set.withoutStrokes, u.c) > 0;
        if (expected) {
            missing += toUtf8(u.c);
            continue;
        }
        check.fail("General Standard character " + toUtf8(u.c) + " not reachable by" +
                   (u.strokes ? "" : " strokes") + (u.radical ? "" : " radical") +
                   (u.pinyin ? "" : " pinyin"));
    }
    if (!missing.empty())
        report.note("Not reachable by strokes (no component data to compose them): " + missing);
    std::size_t unihanCoded = 0, unihanCodedMissing = 0;
    for (CodePoint c : set.fourCornerCoded) {
        ++unihanCoded;
        if (!set.contains(c))
            ++unihanCodedMissing;
    }
    if (unihanCodedMissing)
        check.fail(std::to_string(unihanCodedMissing) +
                   " characters with a four-corner code in Unihan are not offered");

    report.figure("characters offered", all);
    report.figure("General Standard reachable by strokes", percent(standardStrokes, standard));
    report.figure("General Standard reachable by radical", percent(standardRadical, standard));
    report.figure("General Standard reachable by pinyin", percent(standardPinyin, standard));
    report.figure("all characters reachable by strokes", percent(allStrokes, all));
    report.figure("all characters reachable by radical", percent(allRadical, all));
    report.figure("all characters reachable by pinyin", percent(allPinyin, all));
    report.figure("four-corner codes in Unihan reachable", percent(coded, unihanCoded));
    report.figure("characters with follow-up characters", percent(followed, all));
    report.figure("stroke components offered", [&] {
        std::set<CodePoint> offered;
        for (const auto& [name, value] : p.strokeComponents.lines)
            offered.insert(value.begin(), value.end());
        return offered.size();
    }());
    report.figure("failed checks", check.failures());
}

} // namespace lanmo::dictgen
