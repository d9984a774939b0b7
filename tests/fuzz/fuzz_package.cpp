// Any bytes as a dictionary package, read through the installed 7-Zip library.

#include "dictionary/line_list.h"
#include "dictionary/load_error.h"
#include "dictionary/package_reader.h"
#include "dictionary/seven_zip_library.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto library =
        std::make_unique<lanmo::dictionary::SevenZipLibrary>("/usr/lib/p7zip/7z.so");
    const QByteArray package =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        lanmo::dictionary::PackageReader reader(*library, package, QStringLiteral("FuzzSeed7z"));
        using ItemText = lanmo::dictionary::PackageReader::ItemText;
        // Both lanes, and every way of taking an item.
        reader.extractAll(
            [](std::uint32_t i) { return static_cast<ItemText>(i % 3); }, [](std::uint32_t) {},
            [](std::uint32_t, QString&& text) { lanmo::dictionary::SplitLines(std::move(text)); },
            2);
    } catch (const lanmo::dictionary::LoadError&) {
    }
    return 0;
}
