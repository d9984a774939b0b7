#include "table_builders.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

namespace lanmo::dictgen {
namespace {

// Characters that can stand alone in a grid cell.
bool offerable(const UnicodeCharacter& u, CodePoint c) {
    if (c > 0xFFFF || c == '\r' || c == '\n')
        return false;
    const char kind = u.category.empty() ? 'C' : u.category.front();
    return kind != 'C' && kind != 'Z' && kind != 'M';
}

class SetBuilder {
public:
    explicit SetBuilder(const UnicodeDatabase& unicode) : unicode_(unicode) {}

    SetBuilder& add(CodePoint c) {
        const UnicodeCharacter* u = unicode_.character(c);
        // Unified ideographs come as ranges in UnicodeData, without entries.
        const bool ok = u ? offerable(*u, c) : unicode_.ideographic(c) && c <= 0xFFFF;
        if (c && ok && seen_.insert(c).second)
            text_ += c;
        return *this;
    }
    SetBuilder& named(std::string_view name) { return add(unicode_.named(name)); }
    SetBuilder& block(std::string_view name,
                      const std::function<bool(const UnicodeCharacter&)>& keep = {}) {
        for (CodePoint c : unicode_.block(name))
            if (!keep || keep(*unicode_.character(c)))
                add(c);
        return *this;
    }
    // Characters whose names match, ordered by their numeric value.
    SetBuilder& numbered(const std::function<bool(const UnicodeCharacter&)>& match) {
        std::vector<std::pair<double, CodePoint>> found;
        for (const auto& [c, u] : unicode_.characters())
            if (match(u))
                found.emplace_back(numericValue(u.numericValue), c);
        std::stable_sort(found.begin(), found.end());
        for (const auto& [value, c] : found)
            add(c);
        return *this;
    }
    Text take() { return std::move(text_); }

    static double numericValue(const std::string& value) {
        const auto slash = value.find('/');
        if (slash == std::string::npos)
            return std::atof(value.c_str());
        return std::atof(value.substr(0, slash).c_str()) /
               std::atof(value.substr(slash + 1).c_str());
    }

private:
    const UnicodeDatabase& unicode_;
    std::set<CodePoint> seen_;
    Text text_;
};

bool startsWith(const std::string& s, std::string_view prefix) {
    return s.starts_with(prefix);
}

// The numerals in use today: up to a thousand, without the early and late
// forms.
bool isClassicalRoman(const UnicodeCharacter& u) {
    return u.name.find("FORM") == std::string::npos && u.name.find(" C D") == std::string::npos &&
           u.name.find("REVERSED") == std::string::npos &&
           SetBuilder::numericValue(u.numericValue) <= 1000;
}

// Unihan numeric values: the financial forms of the General Standard table
// (one per value, the first by code point), then the large units, then the
// other financial forms.
Text financialNumerals(const UnicodeDatabase& unicode, const CharacterSet& set) {
    SetBuilder out(unicode);
    std::vector<std::pair<double, CodePoint>> financial;
    for (CodePoint c : unicode.withUnihanField("kAccountingNumeric"))
        financial.emplace_back(std::atof(unicode.unihan(c, "kAccountingNumeric")->c_str()), c);
    std::sort(financial.begin(), financial.end());
    for (CodePoint c : unicode.withUnihanField("kPrimaryNumeric"))
        if (*unicode.unihan(c, "kPrimaryNumeric") == "0")
            out.add(c);
    double last = -1;
    for (const auto& [value, c] : financial) {
        const CharacterInfo* info = set.find(c);
        if (value != last && info && info->generalStandard) {
            out.add(c);
            last = value;
        }
    }
    std::vector<std::pair<double, CodePoint>> units;
    for (CodePoint c : unicode.withUnihanField("kPrimaryNumeric")) {
        const double value = std::atof(unicode.unihan(c, "kPrimaryNumeric")->c_str());
        const CharacterInfo* info = set.find(c);
        if (value >= 10000 && info && info->generalStandard)
            units.emplace_back(value, c);
    }
    std::sort(units.begin(), units.end());
    for (const auto& [value, c] : units)
        out.add(c);
    for (const auto& [value, c] : financial)
        out.add(c);
    return out.take();
}

Text plainNumerals(const UnicodeDatabase& unicode) {
    SetBuilder out(unicode);
    out.named("IDEOGRAPHIC NUMBER ZERO");
    std::vector<std::pair<double, CodePoint>> primary;
    for (CodePoint c : unicode.withUnihanField("kPrimaryNumeric"))
        primary.emplace_back(std::atof(unicode.unihan(c, "kPrimaryNumeric")->c_str()), c);
    std::sort(primary.begin(), primary.end());
    for (const auto& [value, c] : primary)
        out.add(c);
    return out.take();
}

// Vowels with the four tone marks, in tone order, then ü and ê.
Text pinyinLetters(const UnicodeDatabase& unicode) {
    SetBuilder out(unicode);
    const CodePoint uUmlaut = unicode.named("LATIN SMALL LETTER U WITH DIAERESIS");
    const CodePoint tones[] = {0x0304, 0x0301, 0x030C, 0x0300}; // macron acute caron grave
    for (CodePoint vowel :
         {CodePoint('a'), CodePoint('o'), CodePoint('e'), CodePoint('i'), CodePoint('u'), uUmlaut})
        for (CodePoint tone : tones)
            out.add(unicode.composed(vowel, tone));
    out.add(uUmlaut).add(unicode.composed('e', 0x0302));
    return out.take();
}

Text units(const UnicodeDatabase& unicode) {
    SetBuilder out(unicode);
    for (auto name :
         {"DEGREE CELSIUS", "DEGREE FAHRENHEIT", "DEGREE SIGN", "PER MILLE SIGN",
          "PER TEN THOUSAND SIGN", "MICRO SIGN", "OHM SIGN", "KELVIN SIGN", "ANGSTROM SIGN"})
        out.named(name);
    // The squared unit abbreviations: compatibility squares of Latin and Greek.
    out.block("CJK Compatibility", [](const UnicodeCharacter& u) {
        return u.decompositionTag == "<square>" &&
               std::all_of(u.decomposition.begin(), u.decomposition.end(),
                           [](CodePoint p) { return p < 0x3000; });
    });
    return out.take();
}

} // namespace

void buildSpecialCharSets(const UnicodeDatabase& unicode, const CharacterSet& set,
                          Package& package) {
    const auto isPunctuation = [](const UnicodeCharacter& u) { return u.category.front() == 'P'; };
    const auto isMath = [](const UnicodeCharacter& u) { return u.category == "Sm"; };
    std::vector<std::pair<const char*, Text>> sets;
    sets.emplace_back("大写数字", financialNumerals(unicode, set));
    sets.emplace_back("小写数字", plainNumerals(unicode));
    sets.emplace_back("罗马数字", SetBuilder(unicode)
                                      .numbered([](const UnicodeCharacter& u) {
                                          return startsWith(u.name, "ROMAN NUMERAL ") &&
                                                 isClassicalRoman(u);
                                      })
                                      .numbered([](const UnicodeCharacter& u) {
                                          return startsWith(u.name, "SMALL ROMAN NUMERAL ") &&
                                                 isClassicalRoman(u);
                                      })
                                      .take());
    sets.emplace_back("带圈数字", SetBuilder(unicode)
                                      .numbered([](const UnicodeCharacter& u) {
                                          return startsWith(u.name, "CIRCLED DIGIT ") ||
                                                 startsWith(u.name, "CIRCLED NUMBER ");
                                      })
                                      .numbered([](const UnicodeCharacter& u) {
                                          return startsWith(u.name, "CIRCLED IDEOGRAPH ") &&
                                                 !u.numericValue.empty();
                                      })
                                      .take());
    sets.emplace_back("括号数字", SetBuilder(unicode)
                                      .numbered([](const UnicodeCharacter& u) {
                                          return startsWith(u.name, "PARENTHESIZED DIGIT ") ||
                                                 startsWith(u.name, "PARENTHESIZED NUMBER ");
                                      })
                                      .numbered([](const UnicodeCharacter& u) {
                                          return startsWith(u.name, "PARENTHESIZED IDEOGRAPH ");
                                      })
                                      .take());
    sets.emplace_back("序号数字", SetBuilder(unicode)
                                      .numbered([](const UnicodeCharacter& u) {
                                          return (startsWith(u.name, "DIGIT ") ||
                                                  startsWith(u.name, "NUMBER ")) &&
                                                 u.name.ends_with(" FULL STOP");
                                      })
                                      .take());
    sets.emplace_back("中文标点", SetBuilder(unicode)
                                      .block("CJK Symbols and Punctuation", isPunctuation)
                                      .block("Halfwidth and Fullwidth Forms",
                                             [&](const UnicodeCharacter& u) {
                                                 return isPunctuation(u) &&
                                                        startsWith(u.name, "FULLWIDTH ");
                                             })
                                      .named("LEFT DOUBLE QUOTATION MARK")
                                      .named("RIGHT DOUBLE QUOTATION MARK")
                                      .named("LEFT SINGLE QUOTATION MARK")
                                      .named("RIGHT SINGLE QUOTATION MARK")
                                      .named("HORIZONTAL ELLIPSIS")
                                      .named("EM DASH")
                                      .named("MIDDLE DOT")
                                      .take());
    sets.emplace_back("西文标点", SetBuilder(unicode)
                                      .block("Basic Latin", isPunctuation)
                                      .block("Latin-1 Supplement", isPunctuation)
                                      .block("General Punctuation", isPunctuation)
                                      .take());
    sets.emplace_back("数学符号", SetBuilder(unicode)
                                      .block("Basic Latin", isMath)
                                      .block("Latin-1 Supplement", isMath)
                                      .block("Mathematical Operators")
                                      .take());
    sets.emplace_back("分数", SetBuilder(unicode)
                                  .numbered([](const UnicodeCharacter& u) {
                                      return startsWith(u.name, "VULGAR FRACTION ");
                                  })
                                  .take());
    sets.emplace_back(
        "上标下标",
        SetBuilder(unicode)
            .numbered([](const UnicodeCharacter& u) { return startsWith(u.name, "SUPERSCRIPT "); })
            .numbered([](const UnicodeCharacter& u) { return startsWith(u.name, "SUBSCRIPT "); })
            .take());
    sets.emplace_back("单位符号", units(unicode));
    const auto isCurrency = [](const UnicodeCharacter& u) { return u.category == "Sc"; };
    sets.emplace_back("货币符号", SetBuilder(unicode)
                                      .block("Basic Latin", isCurrency)
                                      .block("Latin-1 Supplement", isCurrency)
                                      .block("Currency Symbols", isCurrency)
                                      .take());
    sets.emplace_back("箭头", SetBuilder(unicode).block("Arrows").take());
    sets.emplace_back("几何图形", SetBuilder(unicode).block("Geometric Shapes").take());
    sets.emplace_back("制表符",
                      SetBuilder(unicode).block("Box Drawing").block("Block Elements").take());
    sets.emplace_back("拼音字母", pinyinLetters(unicode));
    sets.emplace_back("注音符号", SetBuilder(unicode)
                                      .block("Bopomofo")
                                      .named("MODIFIER LETTER MACRON")
                                      .named("MODIFIER LETTER ACUTE ACCENT")
                                      .named("CARON")
                                      .named("MODIFIER LETTER GRAVE ACCENT")
                                      .named("DOT ABOVE")
                                      .take());
    for (auto& [name, text] : sets) {
        package.specialCharSetNames.push_back(fromUtf8(name));
        package.specialCharSets.push_back(std::move(text));
    }
}

} // namespace lanmo::dictgen
