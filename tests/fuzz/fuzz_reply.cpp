// A recognition service's reply: bytes to text in either encoding, then the
// candidates parsed out of it.

#include "handwriting/draw_result.h"
#include "handwriting/page_text.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    using lanmo::handwriting::TextEncoding;
    for (TextEncoding encoding : {TextEncoding::SystemCodePage, TextEncoding::Utf8}) {
        if (const auto text = lanmo::handwriting::StreamToText(bytes, encoding)) {
            (void)lanmo::handwriting::ParseDrawResult(*text);
            (void)lanmo::handwriting::UnescapeUnicode(*text);
        }
    }
    return 0;
}
