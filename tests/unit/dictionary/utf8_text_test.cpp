#include "dictionary/utf8_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The tables' decoder must agree with Qt's own on every kind of input,
// damaged ones included, except that it keeps a leading byte-order mark.
const QByteArray kCases[] = {
    "",
    "plain ASCII\n",
    "\xE4\xB8\xAD=\xE5\x9B\xBD\r\n",                // 中=国
    "\xF0\xA0\x80\x80 outside the BMP",             // U+20000
    "stray \x80\xBF continuation bytes",            //
    "cut in the middle \xE4\xB8",                   // a sequence ends early
    "\xC0\xAF overlong and \xED\xA0\x80 surrogate", //
    "\xFF\xFE bytes that never occur",
};

TEST(DecodeUtf8, AgreesWithQtOnGoodAndDamagedInput) {
    for (const QByteArray& bytes : kCases)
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

// Decodes bytes handed over in pieces of at most `piece` bytes, the first
// one `first` bytes long.
QString streamed(const QByteArray& bytes, qsizetype first, qsizetype piece, bool skipMark,
                 std::size_t stated) {
    lanmo::dictionary::Utf8Stream stream(stated, skipMark);
    QByteArrayView rest(bytes);
    stream.append(rest.first(std::min(first, rest.size())));
    rest = rest.sliced(std::min(first, rest.size()));
    while (!rest.empty()) {
        const qsizetype n = std::min(piece, rest.size());
        stream.append(rest.first(n));
        rest = rest.sliced(n);
    }
    return stream.finish();
}

// Whatever pieces the library writes, the text is the one the whole bytes
// decode to, damaged ones included; the mark is skipped only at the start.
TEST(Utf8Stream, PiecesDecodeAsTheWhole) {
    std::vector<QByteArray> cases(std::begin(kCases), std::end(kCases));
    cases.push_back("\xEF\xBB\xBFmark, and \xEF\xBB\xBF inside");
    cases.push_back("\xEF\xBB");     // the start of a mark only
    cases.push_back("\xEF\xBB\xBF"); // the mark alone
    cases.push_back("\xE4\xB8\xAD\xE4\xB8\xAD\xF0\xA0\x80\x80\xE4\xB8");
    for (const QByteArray& bytes : cases) {
        const QString whole = lanmo::dictionary::DecodeUtf8(bytes);
        const QString unmarked = lanmo::dictionary::DecodeUtf8(
            bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes);
        for (qsizetype first = 0; first <= bytes.size(); ++first) {
            for (const qsizetype piece : {1, 2, 3, 5, 1 << 20}) {
                for (const std::size_t stated : {std::size_t{0}, std::size_t(bytes.size())}) {
                    EXPECT_EQ(streamed(bytes, first, piece, false, stated), whole)
                        << bytes.toHex().constData() << " first " << first << " piece " << piece;
                    EXPECT_EQ(streamed(bytes, first, piece, true, stated), unmarked)
                        << bytes.toHex().constData() << " first " << first << " piece " << piece;
                }
            }
        }
    }
}

// Room set aside for the stated size is given back: the text at rest takes
// what it holds, also when the item was larger than stated.
TEST(Utf8Stream, SizedExactly) {
    QByteArray large;
    for (int i = 0; i < 100000; ++i)
        large += "12345=\xE4\xB8\x80\xE4\xB8\x8D\n";
    for (const std::size_t stated : {std::size_t(large.size()), std::size_t{1000}}) {
        const QString text = streamed(large, 4096, 65536, true, stated);
        EXPECT_EQ(text, QString::fromUtf8(large));
        EXPECT_EQ(text.capacity(), text.size());
    }
}

} // namespace
