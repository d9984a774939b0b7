#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>

namespace lanmo::dictionary {

// UTF-8 to UTF-16 as QString::fromUtf8 does it (bad bytes become U+FFFD),
// except that a leading byte-order mark is text like any other; sized
// exactly, with large texts written into huge pages.
QString DecodeUtf8(QByteArrayView bytes);

// UTF-8 arriving in pieces, decoded as it comes: finish() gives what
// DecodeUtf8 gives for all the pieces at once, or for them without a leading
// byte-order mark. Room for expectedBytes is set aside first (never more
// UTF-16 units than bytes), so the bytes themselves are never held whole.
class Utf8Stream {
public:
    Utf8Stream(std::size_t expectedBytes, bool skipByteOrderMark);
    void append(QByteArrayView bytes);
    // The text, sized exactly; the stream is empty afterwards.
    QString finish();

private:
    void decode(QByteArrayView bytes);
    void write(QByteArrayView wholeSequences);

    QString text_;
    qsizetype units_ = 0;
    qsizetype seen_ = 0; // bytes taken so far
    QByteArray held_;    // the start of a sequence the next piece completes
    bool skipMark_;
};

} // namespace lanmo::dictionary
