#include "dictionary/utf8_text.h"

#include "dictionary/huge_pages.h"

#include <QStringDecoder>

namespace lanmo::dictionary {

QString DecodeUtf8(QByteArrayView bytes) {
    // One UTF-16 unit per byte is the most any input can need; the pages past
    // what is written are never touched and are given back by squeeze().
    QString text(bytes.size(), Qt::Uninitialized);
    PreferHugePages(text.constData(), static_cast<std::size_t>(bytes.size()) * sizeof(QChar));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QChar* end = decoder.appendToBuffer(text.data(), bytes);
    text.truncate(end - text.constData());
    text.squeeze();
    return text;
}

} // namespace lanmo::dictionary
