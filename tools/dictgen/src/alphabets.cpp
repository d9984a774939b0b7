#include "table_builders.h"

#include <set>
#include <string>
#include <vector>

namespace lanmo::dictgen {
namespace {

constexpr CodePoint kGrave = 0x0300;
constexpr CodePoint kAcute = 0x0301;
constexpr CodePoint kCircumflex = 0x0302;
constexpr CodePoint kTilde = 0x0303;
constexpr CodePoint kDotAbove = 0x0307;
constexpr CodePoint kDiaeresis = 0x0308;
constexpr CodePoint kRingAbove = 0x030A;
constexpr CodePoint kCedilla = 0x0327;
constexpr CodePoint kOgonek = 0x0328;

// A letter of the language written as a base letter with a mark; it follows
// its base letter in the alphabet.
struct MarkedLetter {
    char base;
    CodePoint mark;
};
// A letter of its own (ß, æ, ł): named by its small form's Unicode name; it
// follows the letter "after".
struct NamedLetter {
    char after;
    const char* smallName;
};

struct LatinAlphabet {
    std::vector<MarkedLetter> marked;
    std::vector<NamedLetter> named;
};

// Capitals then small letters, a to z with each language's own letters after
// their base letter. The precomposed letters come from Unicode's canonical
// decompositions, the capitals from its case mappings.
Text latin(const UnicodeDatabase& unicode, const LatinAlphabet& alphabet) {
    Text out;
    std::set<CodePoint> seen;
    auto add = [&](CodePoint c) {
        if (c && seen.insert(c).second)
            out += c;
    };
    auto capital = [&](CodePoint small) -> CodePoint {
        const UnicodeCharacter* u = unicode.character(small);
        if (u && u->uppercase)
            return u->uppercase;
        // No simple case mapping (ß): the capital is named like the small letter.
        std::string name = u ? u->name : std::string();
        if (const auto at = name.find("SMALL"); at != std::string::npos)
            return unicode.named(name.replace(at, 5, "CAPITAL"));
        return 0;
    };
    for (bool upper : {true, false})
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            add(upper ? CodePoint(letter - 'a' + 'A') : CodePoint(letter));
            for (const auto& m : alphabet.marked)
                if (m.base == letter) {
                    const CodePoint small = unicode.composed(CodePoint(letter), m.mark);
                    add(upper ? capital(small) : small);
                }
            for (const auto& n : alphabet.named)
                if (n.after == letter) {
                    const CodePoint small = unicode.named(n.smallName);
                    add(upper ? capital(small) : small);
                }
        }
    return out;
}

Text russian(const UnicodeDatabase& unicode) {
    Text out;
    for (CodePoint first : {CodePoint(0x0410), CodePoint(0x0430)})
        for (CodePoint c = first; c < first + 32; ++c) {
            out += c;
            if (c == first + 5) // Ё after Е
                out += unicode.composed(c, kDiaeresis);
        }
    return out;
}

Text greek(const UnicodeDatabase& unicode) {
    Text out;
    for (const auto& [c, u] : unicode.characters())
        if (c >= 0x0391 && c <= 0x03C9 && (u.category == "Lu" || u.category == "Ll") &&
            u.decomposition.empty())
            out += c;
    return out;
}

Text blockLetters(const UnicodeDatabase& unicode, std::string_view block, CodePoint first,
                  CodePoint last) {
    Text out;
    for (CodePoint c : unicode.block(block))
        if (c >= first && c <= last && unicode.character(c)->category == "Lo")
            out += c;
    return out;
}

} // namespace

void buildLanguageAlphabets(const UnicodeDatabase& unicode, Package& package) {
    std::vector<std::pair<const char*, Text>> languages;
    languages.emplace_back("英语", latin(unicode, {}));
    languages.emplace_back("希腊语", greek(unicode));
    languages.emplace_back("俄语", russian(unicode));
    languages.emplace_back(
        "德语", latin(unicode, {{{'a', kDiaeresis}, {'o', kDiaeresis}, {'u', kDiaeresis}},
                                {{'s', "LATIN SMALL LETTER SHARP S"}}}));
    languages.emplace_back("法语", latin(unicode, {{{'a', kGrave},
                                                    {'a', kCircumflex},
                                                    {'c', kCedilla},
                                                    {'e', kAcute},
                                                    {'e', kGrave},
                                                    {'e', kCircumflex},
                                                    {'e', kDiaeresis},
                                                    {'i', kCircumflex},
                                                    {'i', kDiaeresis},
                                                    {'o', kCircumflex},
                                                    {'u', kGrave},
                                                    {'u', kCircumflex},
                                                    {'u', kDiaeresis},
                                                    {'y', kDiaeresis}},
                                                   {{'a', "LATIN SMALL LETTER AE"},
                                                    {'o', "LATIN SMALL LIGATURE OE"}}}));
    languages.emplace_back("西班牙语", latin(unicode, {{{'a', kAcute},
                                                        {'e', kAcute},
                                                        {'i', kAcute},
                                                        {'n', kTilde},
                                                        {'o', kAcute},
                                                        {'u', kAcute},
                                                        {'u', kDiaeresis}},
                                                       {}}));
    languages.emplace_back("意大利语", latin(unicode, {{{'a', kGrave},
                                                        {'e', kGrave},
                                                        {'e', kAcute},
                                                        {'i', kGrave},
                                                        {'o', kGrave},
                                                        {'o', kAcute},
                                                        {'u', kGrave}},
                                                       {}}));
    languages.emplace_back("葡萄牙语", latin(unicode, {{{'a', kAcute},
                                                        {'a', kGrave},
                                                        {'a', kCircumflex},
                                                        {'a', kTilde},
                                                        {'c', kCedilla},
                                                        {'e', kAcute},
                                                        {'e', kCircumflex},
                                                        {'i', kAcute},
                                                        {'o', kAcute},
                                                        {'o', kCircumflex},
                                                        {'o', kTilde},
                                                        {'u', kAcute}},
                                                       {}}));
    languages.emplace_back("波兰语", latin(unicode, {{{'a', kOgonek},
                                                      {'c', kAcute},
                                                      {'e', kOgonek},
                                                      {'n', kAcute},
                                                      {'o', kAcute},
                                                      {'s', kAcute},
                                                      {'z', kAcute},
                                                      {'z', kDotAbove}},
                                                     {{'l', "LATIN SMALL LETTER L WITH STROKE"}}}));
    languages.emplace_back(
        "瑞典语", latin(unicode, {{{'a', kRingAbove}, {'a', kDiaeresis}, {'o', kDiaeresis}}, {}}));
    languages.emplace_back("日语平假名", blockLetters(unicode, "Hiragana", 0x3041, 0x3096));
    languages.emplace_back("日语片假名", blockLetters(unicode, "Katakana", 0x30A1, 0x30FA));
    languages.emplace_back("韩语字母",
                           blockLetters(unicode, "Hangul Compatibility Jamo", 0x3131, 0x3163));
    for (auto& [name, text] : languages) {
        package.languageNames.push_back(fromUtf8(name));
        package.languageAlphabets.push_back(std::move(text));
    }
}

} // namespace lanmo::dictgen
