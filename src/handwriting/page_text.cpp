#include "handwriting/page_text.h"

#include <QStringDecoder>

namespace lanmo::handwriting {
namespace {

// On Linux the "system code page" of the panel's home systems is GB18030, a
// superset of code page 936; Qt reaches it through ICU.
constexpr const char kSystemCodePage[] = "GB18030";

QStringDecoder MakeDecoder(TextEncoding encoding, QStringDecoder::Flags flags) {
    if (encoding == TextEncoding::Utf8)
        return QStringDecoder(QStringDecoder::Utf8, flags);
    QStringDecoder decoder(kSystemCodePage, flags);
    // A Qt without ICU (the Windows edition's) knows no GB18030: there the
    // system's own code page serves, which on Chinese Windows is 936.
    return decoder.isValid() ? std::move(decoder) : QStringDecoder(QStringDecoder::System, flags);
}

// Where the first undecodable sequence at or after `from` begins (`from` must
// be a character boundary), or -1 when the rest decodes in full. A prefix
// ending there is the longest one that still decodes: any longer one holds
// the bad sequence or a cut character.
qsizetype FirstUndecodable(const QByteArray& bytes, qsizetype from, TextEncoding encoding) {
    QStringDecoder decoder = MakeDecoder(encoding, QStringDecoder::Flag::Default);
    qsizetype boundary = from;
    for (qsizetype i = from; i < bytes.size(); ++i) {
        const QString out = decoder.decode(QByteArrayView(bytes).sliced(i, 1));
        if (decoder.hasError())
            return boundary;
        if (!out.isEmpty())
            boundary = i + 1;
    }
    return boundary == bytes.size() ? -1 : boundary;
}

// Position of the first backslash, "u" and four of 0-9 a-f, or -1.
qsizetype FindEscape(const QString& text) {
    const auto isDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    };
    for (qsizetype i = text.indexOf(QStringLiteral("\\u")); i >= 0 && i + 6 <= text.size();
         i = text.indexOf(QStringLiteral("\\u"), i + 1)) {
        if (isDigit(text[i + 2]) && isDigit(text[i + 3]) && isDigit(text[i + 4]) &&
            isDigit(text[i + 5]))
            return i;
    }
    return -1;
}

} // namespace

std::optional<QString> StreamToText(const QByteArray& stream, TextEncoding encoding) {
    if (stream.isEmpty())
        return QString();
    QStringDecoder whole = MakeDecoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = whole.decode(stream);
    // The code page maps every byte to something, as the system's does.
    if (!whole.hasError() || encoding == TextEncoding::SystemCodePage)
        return text;
    // Repair: cut the first undecodable byte after the longest decodable
    // prefix and carry on from there, until the rest decodes.
    QByteArray bytes = stream;
    qsizetype from = 0;
    for (qsizetype n = FirstUndecodable(bytes, from, encoding); n >= 0;
         n = FirstUndecodable(bytes, from, encoding)) {
        if (n == 0)
            return std::nullopt;
        bytes.remove(n, 1);
        from = n;
    }
    return MakeDecoder(encoding, QStringDecoder::Flag::Stateless).decode(bytes);
}

QString UnescapeUnicode(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        result.append(c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c);
    // Each pass replaces every copy of the first escape found; the text gets
    // shorter each time, so this ends. (Scanned by hand: a decoded half of a
    // surrogate pair makes the text invalid UTF-16 for a regular expression.)
    for (qsizetype at = FindEscape(result); at >= 0; at = FindEscape(result)) {
        const QString escape = result.mid(at, 6);
        const auto unit = static_cast<char16_t>(escape.mid(2).toUShort(nullptr, 16));
        result.replace(escape, QString(QChar(unit)));
    }
    return result;
}

} // namespace lanmo::handwriting
