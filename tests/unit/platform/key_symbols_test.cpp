// The UTF-8 that string routes (the clipboard, an input method) deliver.

#include "platform/key_symbols.h"

#include <gtest/gtest.h>

namespace lanmo::platform {
namespace {

TEST(KeySymbols, Utf8OfEveryLength) {
    EXPECT_EQ(Utf8(U"a\u00E9\u4E2D\U00020676"), "a\xC3\xA9\xE4\xB8\xAD\xF0\xA0\x99\xB6");
    EXPECT_EQ(Utf8(U"\U0010FFFF\u07FF\u0800"), "\xF4\x8F\xBF\xBF\xDF\xBF\xE0\xA0\x80");
    EXPECT_EQ(Utf8(JoinSurrogates(u"\xD841\xDE76")), "\xF0\xA0\x99\xB6");
}

// Pairs at the edges of both surrogate ranges, and units that form none.
TEST(KeySymbols, JoinSurrogatesAtTheRangeEdges) {
    const struct {
        std::u16string units;
        std::u32string text;
    } cases[] = {
        {u"\xD800\xDC00", U"\U00010000"},   // both ranges' first units
        {u"\xD840\xDFFF", U"\U000203FF"},   // the last low surrogate
        {u"\xDBFF\xDC00", U"\U0010FC00"},   // the last high surrogate
        {u"\xDBFF\xDFFF", U"\U0010FFFF"},   // both ranges' last units
        {u"\xD7FF\xE000", U"\uD7FF\uE000"}, // just outside: characters of their own
        {u"a\xD840", U"a"},                 // a high surrogate last
        {u"\xDFFF"
         u"a",
         U"a"},                                 // a low surrogate first
        {u"\xDC00\xD800", U""},                 // a pair the wrong way round
        {u"\xD800\xD800\xDC00", U"\U00010000"}, // a lone high before a pair
    };
    for (const auto& [units, text] : cases)
        EXPECT_EQ(JoinSurrogates(units), text) << Utf8(text);
}

// Back to UTF-16 for the routes that post units: each character whole, a
// character outside the BMP as its pair, high first.
TEST(KeySymbols, Utf16UnitsAtTheRangeEdges) {
    const struct {
        std::u32string text;
        std::u16string units;
    } cases[] = {
        {U"\uFFFF", u"\uFFFF"},           // the last unit of its own
        {U"\U00010000", u"\xD800\xDC00"}, // the first pair
        {U"\U000203FF", u"\xD840\xDFFF"}, // the last low surrogate
        {U"\U0010FFFF", u"\xDBFF\xDFFF"}, // the last character
        {U"a\U00020676\u3002", u"a\xD841\xDE76\u3002"},
    };
    for (const auto& [text, units] : cases) {
        EXPECT_EQ(Utf16Units(text), units) << Utf8(text);
        EXPECT_EQ(JoinSurrogates(units), text) << Utf8(text);
    }
}

} // namespace
} // namespace lanmo::platform
