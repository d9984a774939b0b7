// The remaining-strokes index joined with its text store: the input is the
// index, a zero byte, then the store.

#include "dictionary/load_error.h"
#include "dictionary/text_store.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* bytes = reinterpret_cast<const char*>(data);
    const void* split = std::memchr(bytes, 0, size);
    const std::size_t indexSize = split ? static_cast<const char*>(split) - bytes : size;
    const QString index = QString::fromUtf8(bytes, static_cast<qsizetype>(indexSize));
    const QByteArray store =
        split ? QByteArray(bytes + indexSize + 1, static_cast<qsizetype>(size - indexSize - 1))
              : QByteArray();
    lanmo::dictionary::NameValueList remainders;
    remainders.setText(index);
    try {
        lanmo::dictionary::JoinTextStore(remainders, store);
    } catch (const lanmo::dictionary::LoadError&) {
    }
    return 0;
}
