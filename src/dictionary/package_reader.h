#pragma once

#include "dictionary/line_list.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace lanmo::dictionary {

class SevenZipLibrary;
namespace sevenzip {
struct IInArchive;
}

// An encrypted 7z archive read from memory through the 7-Zip library. Nothing
// of it is written to disk.
class PackageReader {
public:
    // Opens the archive; throws LoadError for a wrong password, a damaged
    // archive or a reader the library cannot make.
    PackageReader(const SevenZipLibrary& library, QByteArrayView package, const QString& password);
    ~PackageReader();
    PackageReader(const PackageReader&) = delete;
    PackageReader& operator=(const PackageReader&) = delete;

    std::uint32_t itemCount() const { return count_; }
    bool isFolder(std::uint32_t index) const;
    // The unpacked size the archive states for the item; 0 if unknown.
    std::uint64_t itemSize(std::uint32_t index) const;

    // Reads every item in position order in one pass over the archive; the
    // library unpacks the next item while the caller handles one. before(i)
    // and item(i, bytes) run on the calling thread, in order, once item i is
    // unpacked (empty bytes for a folder). An exception from either stops the
    // pass and is rethrown; a damaged item throws LoadError.
    // decode(i, bytes), if given, turns item i into lines on a thread of its
    // own as soon as it is unpacked; item then receives them too.
    using Decode = std::function<LineText(std::uint32_t, const QByteArray&)>;
    void extractAll(const std::function<void(std::uint32_t)>& before,
                    const std::function<void(std::uint32_t, const QByteArray&, LineText&&)>& item,
                    const Decode& decode = {});

private:
    const SevenZipLibrary& library_;
    QString password_;
    struct Stream;
    std::unique_ptr<Stream> stream_;
    sevenzip::IInArchive* archive_ = nullptr;
    std::uint32_t count_ = 0;
};

} // namespace lanmo::dictionary
