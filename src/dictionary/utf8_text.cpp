#include "dictionary/utf8_text.h"

#include "platform/memory_hints.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace lanmo::dictionary {
namespace {

constexpr QStringDecoder::Flags kFlags =
    QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// Where the bytes stop being whole sequences: a lead byte among the last
// three whose sequence runs past the end starts the part to hold back. Cut
// there, each piece decodes as it would inside the whole text.
qsizetype WholeSequences(QByteArrayView bytes) {
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
        const auto b = static_cast<unsigned char>(bytes[size - back]);
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte: its lead lies further back
        const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

} // namespace

QString DecodeUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, kFlags);
    // Damaged text is rare: Qt sizes it for the worst case.
    if (!bytes.isValidUtf8()) {
        QString text = decoder.decode(bytes);
        text.squeeze();
        return text;
    }
    // One UTF-16 unit per character, two for those past the BMP.
    qsizetype units = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        units += ((b & 0xC0) != 0x80) + (b >= 0xF0);
    }
    QString text(units, Qt::Uninitialized);
    platform::PreferHugePages(text.constData(), static_cast<std::size_t>(units) * sizeof(QChar));
    decoder.appendToBuffer(text.data(), bytes);
    return text;
}

Utf8Stream::Utf8Stream(std::size_t expectedBytes, bool skipByteOrderMark)
    : skipMark_(skipByteOrderMark) {
    if (expectedBytes > 0 && expectedBytes < (std::size_t{1} << 30)) {
        text_ = QString(static_cast<qsizetype>(expectedBytes), Qt::Uninitialized);
        platform::PreferHugePages(text_.constData(), expectedBytes * sizeof(QChar));
    }
}

void Utf8Stream::append(QByteArrayView bytes) {
    if (bytes.empty())
        return;
    // The mark is known only once three bytes have come.
    if (skipMark_ && seen_ < 3) {
        const auto take = std::min<qsizetype>(3 - seen_, bytes.size());
        held_.append(bytes.first(take));
        seen_ += take;
        bytes = bytes.sliced(take);
        if (seen_ < 3)
            return;
        skipMark_ = false;
        if (held_ == kByteOrderMark)
            held_.clear();
        const QByteArray start = std::exchange(held_, QByteArray());
        decode(start);
        if (bytes.empty())
            return;
    }
    seen_ += bytes.size();
    decode(bytes);
}

void Utf8Stream::decode(QByteArrayView bytes) {
    if (!held_.isEmpty()) {
        // The held bytes, completed by the few the new ones start with, are
        // decoded on their own, so that the rest is decoded in place.
        const qsizetype before = held_.size();
        const qsizetype take = std::min<qsizetype>(4, bytes.size());
        held_.append(bytes.first(take));
        const qsizetype whole = WholeSequences(held_);
        write(QByteArrayView(held_).first(whole));
        if (take == bytes.size()) {
            held_.remove(0, whole);
            return;
        }
        // Any sequence still open lies within the last three bytes, all new.
        held_.clear();
        bytes = bytes.sliced(whole - before);
    }
    const qsizetype whole = WholeSequences(bytes);
    held_ = bytes.sliced(whole).toByteArray();
    write(bytes.first(whole));
}

void Utf8Stream::write(QByteArrayView bytes) {
    // Never more units than bytes: grow only past the stated size.
    if (text_.size() - units_ < bytes.size())
        text_.resize(std::max(units_ + bytes.size(), 2 * text_.size()));
    QChar* start = text_.data();
    QStringDecoder decoder(QStringDecoder::Utf8, kFlags);
    units_ = decoder.appendToBuffer(start + units_, bytes) - start;
}

QString Utf8Stream::finish() {
    // Fewer than three bytes came: no mark, and held_ has them all. A sequence
    // cut short at the very end decodes as DecodeUtf8 has it.
    skipMark_ = false;
    if (!held_.isEmpty()) {
        const QByteArray rest = std::exchange(held_, QByteArray());
        const QString tail = QStringDecoder(QStringDecoder::Utf8, kFlags).decode(rest);
        text_.resize(units_);
        text_ += tail;
        units_ = text_.size();
    }
    text_.resize(units_);
    // Shrinking in place: the unused room was never touched.
    text_.squeeze();
    units_ = 0;
    seen_ = 0;
    return std::exchange(text_, QString());
}

} // namespace lanmo::dictionary
