#include "handwriting/draw_result.h"
#include "handwriting/page_text.h"

#include <gtest/gtest.h>

using namespace lanmo::handwriting;

TEST(StreamToText, CutsUndecodableBytesAndKeepsTheRest) {
    const QByteArray zhong("\xe4\xb8\xad"); // 中
    EXPECT_EQ(StreamToText({}, TextEncoding::Utf8), QString());
    EXPECT_EQ(StreamToText("ab" + zhong, TextEncoding::Utf8), QString::fromUtf8("ab中"));
    // One bad byte in the middle.
    EXPECT_EQ(StreamToText("ab\xff" + zhong + "cd", TextEncoding::Utf8),
              QString::fromUtf8("ab中cd"));
    // A cut character at the end loses its bytes; one in the middle too.
    EXPECT_EQ(StreamToText("ab\xe4\xb8", TextEncoding::Utf8), QStringLiteral("ab"));
    EXPECT_EQ(StreamToText("a\xe4\xb8"
                           "b" +
                               zhong,
                           TextEncoding::Utf8),
              QString::fromUtf8("ab中"));
    // Several bad bytes in a row.
    EXPECT_EQ(StreamToText("x\xff\xfe\xc0\x80y", TextEncoding::Utf8), QStringLiteral("xy"));
    // Nothing decodes before the first byte: the repair fails.
    EXPECT_EQ(StreamToText("\xffok", TextEncoding::Utf8), std::nullopt);
}

TEST(StreamToText, SystemCodePageIsGb18030AndAlwaysYieldsText) {
    EXPECT_EQ(StreamToText("\xd6\xd0\xce\xc4", TextEncoding::SystemCodePage),
              QString::fromUtf8("中文"));
    EXPECT_EQ(StreamToText("\xe4\xb8\xad", TextEncoding::SystemCodePage)->isEmpty(), false);
}

TEST(UnescapeUnicode, LowerCasesThenDecodesEachEscape) {
    EXPECT_EQ(UnescapeUnicode(QStringLiteral(R"(\u4e2d\u5fc3)")), QString::fromUtf8("中心"));
    EXPECT_EQ(UnescapeUnicode(QStringLiteral(R"(\u4E2D\U5FC3)")), QString::fromUtf8("中心"));
    EXPECT_EQ(UnescapeUnicode(QStringLiteral(R"(\u4e2dX\u4e2d)")), QString::fromUtf8("中x中"));
    EXPECT_EQ(UnescapeUnicode(QStringLiteral(R"(a\/b\u12)")), QStringLiteral(R"(a\/b\u12)"));
    // A surrogate pair comes back whole, one escape per code unit.
    EXPECT_EQ(UnescapeUnicode(QStringLiteral(R"(\ud840\udc00)")), QString::fromUtf8("𠀀"));
}

TEST(ParseDrawResult, TakesTheFirstSFieldUpToTheNextQuote) {
    const struct {
        const char* reply;
        const char* result;
    } cases[] = {
        {R"({"s":"\u4e2d\u5fc3"})", "中心"},
        {R"({"s":"\u4e2d\u4e2d\u4e00"})", "中中一"},
        {R"({"s":"\u4E2D\u5FC3"})", "中心"},
        {R"({"s":"ABc\u4e2d"})", "abc中"},
        {R"({"s": "\u4e2d"})", ""},
        {R"({"s":"a\/b"})", R"(a\/b)"},
        {R"({"s":"\u4e2d\"\u5fc3"})", "中\\"},
        {R"({"s":""})", ""},
        {R"({"t":"x","s":"\u4e00","s":"\u4e8c"})", "一"},
        {R"({"s":"\u4e2d)", ""},
        {"no marker", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDrawResult(QString::fromUtf8(c.reply)), QString::fromUtf8(c.result))
            << c.reply;
}
