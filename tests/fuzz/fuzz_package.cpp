// Any bytes as a dictionary package, read through the installed 7-Zip library.

#include "dictionary/load_error.h"
#include "dictionary/package_reader.h"
#include "dictionary/seven_zip_library.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto library =
        std::make_unique<lanmo::dictionary::SevenZipLibrary>("/usr/lib/p7zip/7z.so");
    const QByteArray package =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        lanmo::dictionary::PackageReader reader(*library, package, QStringLiteral("FuzzSeed7z"));
        reader.extractAll([](std::uint32_t) {},
                          [](std::uint32_t, const QByteArray&, lanmo::dictionary::LineText&&) {},
                          [](std::uint32_t, const QByteArray& bytes) {
                              return lanmo::dictionary::SplitLines(QString::fromUtf8(bytes));
                          });
    } catch (const lanmo::dictionary::LoadError&) {
    }
    return 0;
}
