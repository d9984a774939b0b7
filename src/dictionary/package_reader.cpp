#include "dictionary/package_reader.h"

#include "dictionary/load_error.h"
#include "dictionary/seven_zip_library.h"
#include "dictionary/utf8_text.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace lanmo::dictionary {

using namespace sevenzip;

namespace {

class PasswordSource final : public RefCounted<ICryptoGetTextPassword> {
public:
    PasswordSource(const SevenZipLibrary& library, const QString& password)
        : library_(library), password_(password.toStdWString()) {}
    HRESULT QueryInterface(const GUID*, void**) override { return E_NOINTERFACE; }
    HRESULT CryptoGetTextPassword(BSTR* out) override {
        ++requests;
        *out = library_.allocString(password_);
        return *out ? S_OK : E_FAIL;
    }
    int requests = 0;

private:
    const SevenZipLibrary& library_;
    std::wstring password_;
};

class OpenCallback final : public RefCounted<IArchiveOpenCallback> {
public:
    explicit OpenCallback(PasswordSource& password) : password_(password) {}
    HRESULT QueryInterface(const GUID* iid, void** out) override {
        if (*iid == IID_IUnknown || *iid == IID_IArchiveOpenCallback) {
            *out = static_cast<IArchiveOpenCallback*>(this);
        } else if (*iid == IID_ICryptoGetTextPassword) {
            *out = static_cast<ICryptoGetTextPassword*>(&password_);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    HRESULT SetTotal(const std::uint64_t*, const std::uint64_t*) override { return S_OK; }
    HRESULT SetCompleted(const std::uint64_t*, const std::uint64_t*) override { return S_OK; }

private:
    PasswordSource& password_;
};

// Decodes an item's bytes as the library writes them; an item nobody reads
// is let through without being kept.
class TextOutStream final : public RefCounted<ISequentialOutStream> {
public:
    HRESULT QueryInterface(const GUID* iid, void** out) override {
        if (*iid == IID_IUnknown || *iid == IID_ISequentialOutStream) {
            *out = static_cast<ISequentialOutStream*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT Write(const void* data, std::uint32_t size, std::uint32_t* processed) override {
        try {
            if (text)
                text->append(QByteArrayView(static_cast<const char*>(data), qsizetype(size)));
        } catch (...) {
            if (processed)
                *processed = 0;
            return E_FAIL; // no C++ exception may cross into the library
        }
        if (processed)
            *processed = size;
        return S_OK;
    }

    std::optional<Utf8Stream> text;
};

// Items handed from the extraction lanes, each on a thread of its own, to the
// caller, which takes them in position order. A lane unpacks its own items in
// rising order and runs at most two items ahead of the caller. The caller,
// waiting for item
// i, never waits on a full lane: every item before i has been taken, so i is
// the next its lane delivers.
class ItemBoard {
public:
    struct Item {
        std::uint32_t index;
        QString text;
    };

    explicit ItemBoard(std::size_t lanes) : waiting_(lanes, 0), ended_(lanes, false) {}

    // False once the caller has stopped taking items.
    bool push(std::size_t lane, Item item) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return cancelled_ || waiting_[lane] < kCapacity; });
        if (cancelled_)
            return false;
        ++waiting_[lane];
        const std::uint32_t index = item.index;
        items_.emplace(index, std::move(item));
        changed_.notify_all();
        return true;
    }
    // Item index from lane; nothing if the lane ended without it.
    std::optional<Item> take(std::uint32_t index, std::size_t lane) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return items_.count(index) != 0 || ended_[lane]; });
        const auto found = items_.find(index);
        if (found == items_.end())
            return std::nullopt;
        Item item = std::move(found->second);
        items_.erase(found);
        --waiting_[lane];
        changed_.notify_all();
        return item;
    }
    void finish(std::size_t lane) {
        const std::lock_guard lock(mutex_);
        ended_[lane] = true;
        changed_.notify_all();
    }
    void cancel() {
        std::map<std::uint32_t, Item> dropped;
        {
            const std::lock_guard lock(mutex_);
            cancelled_ = true;
            dropped.swap(items_);
            changed_.notify_all();
        }
        // Freed outside the lock.
    }

private:
    static constexpr std::size_t kCapacity = 2;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::uint32_t, Item> items_;
    std::vector<std::size_t> waiting_;
    std::vector<bool> ended_;
    bool cancelled_ = false;
};

// Runs on a lane's thread: decodes one item at a time and posts its text.
class ExtractCallback final : public RefCounted<IArchiveExtractCallback> {
public:
    ExtractCallback(PasswordSource& password, ItemBoard& board, std::size_t lane,
                    const PackageReader::TextOf& textOf, const std::vector<std::uint64_t>& sizes)
        : password_(password), board_(board), lane_(lane), textOf_(textOf), sizes_(sizes) {}

    HRESULT QueryInterface(const GUID* iid, void** out) override {
        if (*iid == IID_IUnknown || *iid == IID_IArchiveExtractCallback) {
            *out = static_cast<IArchiveExtractCallback*>(this);
        } else if (*iid == IID_ICryptoGetTextPassword) {
            *out = static_cast<ICryptoGetTextPassword*>(&password_);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    HRESULT SetTotal(std::uint64_t) override { return failed() ? E_ABORT : S_OK; }
    HRESULT SetCompleted(const std::uint64_t*) override { return failed() ? E_ABORT : S_OK; }

    HRESULT GetStream(std::uint32_t index, ISequentialOutStream** stream,
                      std::int32_t mode) override {
        *stream = nullptr;
        if (failed())
            return E_ABORT;
        current_ = index;
        skipping_ = mode == kSkip;
        out_.text.reset();
        if (mode != kExtract)
            return S_OK;
        try {
            using ItemText = PackageReader::ItemText;
            const ItemText kind = textOf_(index);
            if (kind != ItemText::Ignored)
                out_.text.emplace(index < sizes_.size() ? sizes_[index] : 0,
                                  kind == ItemText::Utf8WithoutMark);
        } catch (...) {
            return E_ABORT;
        }
        *stream = &out_;
        out_.AddRef();
        return S_OK;
    }
    HRESULT PrepareOperation(std::int32_t) override { return failed() ? E_ABORT : S_OK; }

    HRESULT SetOperationResult(std::int32_t result) override {
        if (failed())
            return E_ABORT;
        // Another lane's item, unpacked only to reach ours.
        if (skipping_)
            return S_OK;
        if (result != kOperationOk) {
            error_ = std::make_exception_ptr(
                LoadError(result == kWrongPassword ? "The dictionary package's password is wrong"
                                                   : "The dictionary package is damaged (entry " +
                                                         std::to_string(current_) + ")"));
            return E_ABORT;
        }
        try {
            QString text = out_.text ? out_.text->finish() : QString();
            out_.text.reset();
            if (!board_.push(lane_, {current_, std::move(text)})) {
                stopped_ = true;
                return E_ABORT;
            }
        } catch (...) {
            error_ = std::current_exception(); // no C++ exception may cross into the library
            return E_ABORT;
        }
        ++delivered;
        return S_OK;
    }

    std::exception_ptr error() const { return error_; }
    std::uint32_t delivered = 0;

private:
    bool failed() const { return error_ != nullptr || stopped_; }

    PasswordSource& password_;
    ItemBoard& board_;
    std::size_t lane_;
    const PackageReader::TextOf& textOf_;
    const std::vector<std::uint64_t>& sizes_;
    TextOutStream out_;
    std::uint32_t current_ = 0;
    bool skipping_ = false;
    std::exception_ptr error_;
    bool stopped_ = false;
};

class MemoryInStream final : public RefCounted<IInStream> {
public:
    explicit MemoryInStream(QByteArrayView data) : data_(data) {}
    HRESULT QueryInterface(const GUID* iid, void** out) override {
        if (*iid == IID_IUnknown || *iid == IID_ISequentialInStream || *iid == IID_IInStream) {
            *out = static_cast<IInStream*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT Read(void* data, std::uint32_t size, std::uint32_t* processed) override {
        const auto left = static_cast<std::uint64_t>(data_.size()) -
                          std::min<std::uint64_t>(position_, data_.size());
        const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, left));
        if (n)
            std::memcpy(data, data_.data() + position_, n);
        position_ += n;
        if (processed)
            *processed = n;
        return S_OK;
    }
    HRESULT Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) override {
        std::int64_t base = 0;
        switch (origin) {
        case 0:
            base = 0;
            break;
        case 1:
            base = static_cast<std::int64_t>(position_);
            break;
        case 2:
            base = static_cast<std::int64_t>(data_.size());
            break;
        default:
            return E_INVALIDARG;
        }
        if (offset < -base)
            return static_cast<HRESULT>(0x80070083u); // negative seek
        position_ = static_cast<std::uint64_t>(base + offset);
        if (newPosition)
            *newPosition = position_;
        return S_OK;
    }

private:
    QByteArrayView data_;
    std::uint64_t position_ = 0;
};

// Opens the archive in stream; throws LoadError.
IInArchive* OpenArchive(const SevenZipLibrary& library, IInStream* stream,
                        const QString& password) {
    IInArchive* archive = library.createReader();
    PasswordSource source(library, password);
    OpenCallback callback(source);
    const std::uint64_t maxCheck = 1 << 16;
    const HRESULT opened = archive->Open(stream, &maxCheck, &callback);
    std::uint32_t count = 0;
    if (opened == S_OK && archive->GetNumberOfItems(&count) == S_OK)
        return archive;
    if (opened == S_OK)
        archive->Close();
    archive->Release();
    // With encrypted headers a wrong password fails only after the
    // library asked for it; a damaged archive fails before that.
    if (opened == S_FALSE && source.requests > 0)
        throw LoadError("The dictionary package's password is wrong");
    throw LoadError("The dictionary package is damaged and cannot be opened");
}

void CloseArchive(IInArchive* archive) {
    archive->Close();
    archive->Release();
}

// Splits the items between lanes: the largest first, each to the lane with
// the fewest bytes so far. A lane unpacks its items in position order.
std::vector<std::size_t> AssignLanes(const std::vector<std::uint64_t>& sizes, std::size_t lanes) {
    std::vector<std::uint32_t> bySize(sizes.size());
    std::iota(bySize.begin(), bySize.end(), 0u);
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return sizes[a] > sizes[b]; });
    std::vector<std::uint64_t> load(lanes, 0);
    std::vector<std::size_t> lane(sizes.size(), 0);
    for (const std::uint32_t i : bySize) {
        const auto least =
            static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        lane[i] = least;
        load[least] += std::max<std::uint64_t>(sizes[i], 1);
    }
    return lane;
}

// One extraction pass over some of the items, through a reader of its own.
struct Lane {
    Lane(const SevenZipLibrary& library, const QString& password, ItemBoard& board,
         std::size_t number, const PackageReader::TextOf& textOf,
         const std::vector<std::uint64_t>& sizes)
        : source(library, password), callback(source, board, number, textOf, sizes) {}
    std::vector<std::uint32_t> indices;
    PasswordSource source;
    ExtractCallback callback;
    HRESULT result = S_OK;
};

} // namespace

struct PackageReader::Stream {
    explicit Stream(QByteArrayView data) : in(data) {}
    MemoryInStream in;
};

PackageReader::PackageReader(const SevenZipLibrary& library, QByteArrayView package,
                             const QString& password)
    : library_(library), password_(password), package_(package),
      stream_(std::make_unique<Stream>(package)) {
    archive_ = OpenArchive(library_, &stream_->in, password_);
    archive_->GetNumberOfItems(&count_);
}

PackageReader::~PackageReader() {
    CloseArchive(archive_);
}

std::uint64_t PackageReader::itemSize(std::uint32_t index) const {
    PROPVARIANT value;
    if (archive_->GetProperty(index, kpidSize, &value) != S_OK)
        return 0;
    if (value.vt == VT_BSTR)
        library_.freeString(value.bstrVal);
    return value.vt == VT_UI8 ? value.uhVal : value.vt == VT_UI4 ? value.ulVal : 0;
}

bool PackageReader::isFolder(std::uint32_t index) const {
    PROPVARIANT value;
    if (archive_->GetProperty(index, kpidIsDir, &value) != S_OK)
        return false;
    if (value.vt == VT_BSTR)
        library_.freeString(value.bstrVal);
    return value.vt == VT_BOOL && value.boolVal != 0;
}

void PackageReader::extractAll(const TextOf& textOf,
                               const std::function<void(std::uint32_t)>& before,
                               const std::function<void(std::uint32_t, QString&&)>& item,
                               std::size_t lanes) {
    lanes = std::clamp<std::size_t>(lanes, 1, std::max<std::uint32_t>({count_, 1}));
    lanes = std::min(lanes, kMaxLanes);
    std::vector<std::uint64_t> sizes(count_);
    for (std::uint32_t i = 0; i < count_; ++i)
        sizes[i] = itemSize(i);
    const std::vector<std::size_t> laneOf = AssignLanes(sizes, lanes);

    // Every lane but the first reads through a reader of its own; the library
    // keeps the key it derived from the password, so opening again is cheap.
    std::vector<std::unique_ptr<MemoryInStream>> streams;
    std::vector<IInArchive*> archives{archive_};
    const auto closeExtra = [&] {
        for (std::size_t k = 1; k < archives.size(); ++k)
            CloseArchive(archives[k]);
    };
    try {
        while (archives.size() < lanes) {
            streams.push_back(std::make_unique<MemoryInStream>(package_));
            archives.push_back(OpenArchive(library_, streams.back().get(), password_));
        }
    } catch (...) {
        closeExtra();
        throw;
    }

    ItemBoard board(lanes);
    std::vector<std::unique_ptr<Lane>> laneList;
    for (std::size_t k = 0; k < lanes; ++k)
        laneList.push_back(std::make_unique<Lane>(library_, password_, board, k, textOf, sizes));
    for (std::uint32_t i = 0; i < count_; ++i)
        laneList[laneOf[i]]->indices.push_back(i);
    // The library unpacks on the lanes' threads while this one parses, so the
    // tables are only ever touched by the caller's thread.
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < lanes; ++k) {
        threads.emplace_back([&, k] {
            Lane& lane = *laneList[k];
            if (!lane.indices.empty())
                lane.result = archives[k]->Extract(lane.indices.data(),
                                                   static_cast<std::uint32_t>(lane.indices.size()),
                                                   0, &lane.callback);
            board.finish(k);
        });
    }
    std::exception_ptr failure;
    try {
        for (std::uint32_t i = 0; i < count_; ++i) {
            const Lane& lane = *laneList[laneOf[i]];
            auto next = board.take(i, laneOf[i]);
            // The lane stopped before this item: its error is the load's, as
            // in a pass over the items one after another.
            if (!next)
                std::rethrow_exception(
                    lane.callback.error()
                        ? lane.callback.error()
                        : std::make_exception_ptr(
                              LoadError("The dictionary package is damaged and cannot be read")));
            before(next->index);
            item(next->index, std::move(next->text));
        }
    } catch (...) {
        failure = std::current_exception();
        board.cancel();
    }
    for (auto& thread : threads)
        thread.join();
    closeExtra();
    if (failure)
        std::rethrow_exception(failure);
    for (const auto& lane : laneList)
        if (lane->result != S_OK || lane->callback.delivered != lane->indices.size())
            throw LoadError("The dictionary package is damaged and cannot be read");
}

} // namespace lanmo::dictionary
