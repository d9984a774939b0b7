#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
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

    // How an item's bytes are taken: as UTF-8 text, with or without a
    // leading byte-order mark, or not at all.
    enum class ItemText { Ignored, Utf8, Utf8WithoutMark };
    using TextOf = std::function<ItemText(std::uint32_t)>;

    // Reads every item once, handing them over in position order; the
    // library unpacks and decodes the next items while the caller handles
    // one. textOf(i) says how item i is taken; it runs on the reading
    // threads. before(i) and item(i, text) run on the calling thread, in
    // order, once item i is decoded (empty text for a folder or an ignored
    // item); the bytes are decoded as they come and never held whole. An
    // exception from either stops the reading and is rethrown; a damaged item
    // throws LoadError once the items before it are handled, as if they were
    // read one after another.
    // The items can be shared between up to lanes threads (0: one), each
    // unpacking its share in order through a reader of its own. One is the
    // default: on the two-core machine measured, a second lane slowed the
    // first more than it took from it (the library's decoders and their
    // fresh pages compete), while the caller's parsing overlaps either way.
    void extractAll(const TextOf& textOf, const std::function<void(std::uint32_t)>& before,
                    const std::function<void(std::uint32_t, QString&&)>& item,
                    std::size_t lanes = 0);
    static constexpr std::size_t kMaxLanes = 2;

private:
    const SevenZipLibrary& library_;
    QString password_;
    QByteArrayView package_;
    struct Stream;
    std::unique_ptr<Stream> stream_;
    sevenzip::IInArchive* archive_ = nullptr;
    std::uint32_t count_ = 0;
};

} // namespace lanmo::dictionary
