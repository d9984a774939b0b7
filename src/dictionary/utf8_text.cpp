#include "dictionary/utf8_text.h"

#include "platform/memory_hints.h"

#include <QStringDecoder>

namespace lanmo::dictionary {

QString DecodeUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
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

} // namespace lanmo::dictionary
