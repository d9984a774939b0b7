#include "dictionary/utf8_text.h"

#include <gtest/gtest.h>

namespace {

// The tables' decoder must agree with Qt's own on every kind of input,
// damaged ones included, except that it keeps a leading byte-order mark.
TEST(DecodeUtf8, AgreesWithQtOnGoodAndDamagedInput) {
    const QByteArray cases[] = {
        "",
        "plain ASCII\n",
        "\xE4\xB8\xAD=\xE5\x9B\xBD\r\n",                // 中=国
        "\xF0\xA0\x80\x80 outside the BMP",             // U+20000
        "stray \x80\xBF continuation bytes",            //
        "cut in the middle \xE4\xB8",                   // a sequence ends early
        "\xC0\xAF overlong and \xED\xA0\x80 surrogate", //
        "\xFF\xFE bytes that never occur",
    };
    for (const QByteArray& bytes : cases)
        EXPECT_EQ(lanmo::dictionary::DecodeUtf8(bytes), QString::fromUtf8(bytes))
            << bytes.toHex().constData();
    EXPECT_EQ(lanmo::dictionary::DecodeUtf8("\xEF\xBB\xBFmark"), u"\uFEFFmark");
    // Large enough to be written into huge pages.
    QByteArray large;
    for (int i = 0; i < 400000; ++i)
        large += "12345=\xE4\xB8\x80\xE4\xB8\x8D\n";
    const QString decoded = lanmo::dictionary::DecodeUtf8(large);
    EXPECT_EQ(decoded, QString::fromUtf8(large));
    EXPECT_EQ(decoded.capacity(), decoded.size());
}

} // namespace
