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

} // namespace
} // namespace lanmo::platform
