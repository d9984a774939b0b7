#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace lanmo::handwriting {

enum class TextEncoding {
    SystemCodePage, // the 8-bit code page of a simplified-Chinese system: GB18030 (936)
    Utf8,
};

// Decodes `stream`. Bytes that are not valid in the encoding are cut out one
// at a time (the first undecodable byte after the longest decodable prefix);
// nullopt when not even the first byte decodes.
std::optional<QString> StreamToText(const QByteArray& stream, TextEncoding encoding);

// Lower-cases ASCII A-Z, then replaces every \uXXXX escape by its UTF-16 code
// unit, each escape by itself.
QString UnescapeUnicode(const QString& text);

} // namespace lanmo::handwriting
