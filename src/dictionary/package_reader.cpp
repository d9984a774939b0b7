#include "dictionary/package_reader.h"

#include "dictionary/load_error.h"
#include "dictionary/seven_zip_library.h"
#include "platform/memory_hints.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <future>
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

class BufferOutStream final : public RefCounted<ISequentialOutStream> {
public:
    explicit BufferOutStream(QByteArray& buffer) : buffer_(buffer) {}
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
            buffer_.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
        } catch (...) {
            if (processed)
                *processed = 0;
            return E_FAIL; // no C++ exception may cross into the library
        }
        if (processed)
            *processed = size;
        return S_OK;
    }

private:
    QByteArray& buffer_;
};

// Items handed from the library's extraction, on a thread of its own, to the
// caller, which parses one while the next is unpacked. At most two wait, so
// memory stays bounded by the two largest items.
class ItemQueue {
public:
    struct Item {
        std::uint32_t index;
        QByteArray bytes;
        std::future<LineText> text;
    };

    // False once the caller has stopped taking items.
    bool push(Item item) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return cancelled_ || items_.size() < kCapacity; });
        if (cancelled_)
            return false;
        items_.push_back(std::move(item));
        changed_.notify_all();
        return true;
    }
    // The next item in order; nothing once the extraction has ended.
    std::optional<Item> pop() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return done_ || !items_.empty(); });
        if (items_.empty())
            return std::nullopt;
        Item item = std::move(items_.front());
        items_.pop_front();
        changed_.notify_all();
        return item;
    }
    void finish() {
        const std::lock_guard lock(mutex_);
        done_ = true;
        changed_.notify_all();
    }
    void cancel() {
        const std::lock_guard lock(mutex_);
        cancelled_ = true;
        items_.clear();
        changed_.notify_all();
    }

private:
    static constexpr std::size_t kCapacity = 2;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> items_;
    bool done_ = false;
    bool cancelled_ = false;
};

// Runs on the extraction thread: fills one buffer per item and queues it.
class ExtractCallback final : public RefCounted<IArchiveExtractCallback> {
public:
    ExtractCallback(PasswordSource& password, ItemQueue& queue, const PackageReader::Decode& decode,
                    std::vector<std::uint64_t> sizes)
        : password_(password), queue_(queue), decode_(decode), sizes_(std::move(sizes)),
          out_(buffer_) {}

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
        buffer_ = QByteArray(); // the previous one went to the queue
        if (mode != kExtract)
            return S_OK;
        // One allocation of the stated size instead of growing by doubling.
        if (index < sizes_.size() && sizes_[index] < (std::uint64_t{1} << 30)) {
            try {
                buffer_.reserve(static_cast<qsizetype>(sizes_[index]));
                hinted_ = {buffer_.constData(), static_cast<std::size_t>(buffer_.capacity())};
                platform::PreferHugePages(hinted_.first, hinted_.second);
            } catch (...) {
                return E_ABORT;
            }
        }
        *stream = &out_;
        out_.AddRef();
        return S_OK;
    }
    HRESULT PrepareOperation(std::int32_t) override { return failed() ? E_ABORT : S_OK; }

    HRESULT SetOperationResult(std::int32_t result) override {
        if (failed())
            return E_ABORT;
        if (result != kOperationOk) {
            error_ = std::make_exception_ptr(
                LoadError(result == kWrongPassword ? "The dictionary package's password is wrong"
                                                   : "The dictionary package is damaged (entry " +
                                                         std::to_string(current_) + ")"));
            return E_ABORT;
        }
        // The range asked for, even if the buffer had to move.
        platform::ForgoHugePages(hinted_.first, hinted_.second);
        hinted_ = {};
        try {
            std::future<LineText> text;
            if (decode_)
                text = std::async(std::launch::async, decode_, current_, buffer_);
            if (!queue_.push({current_, std::move(buffer_), std::move(text)})) {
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
    ItemQueue& queue_;
    const PackageReader::Decode& decode_;
    std::vector<std::uint64_t> sizes_;
    QByteArray buffer_;
    std::pair<const void*, std::size_t> hinted_; // where huge pages were asked for
    BufferOutStream out_;
    std::uint32_t current_ = 0;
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

} // namespace

struct PackageReader::Stream {
    explicit Stream(QByteArrayView data) : in(data) {}
    MemoryInStream in;
};

PackageReader::PackageReader(const SevenZipLibrary& library, QByteArrayView package,
                             const QString& password)
    : library_(library), password_(password), stream_(std::make_unique<Stream>(package)) {
    archive_ = library.createReader();
    PasswordSource source(library_, password_);
    OpenCallback callback(source);
    const std::uint64_t maxCheck = 1 << 16;
    const HRESULT opened = archive_->Open(&stream_->in, &maxCheck, &callback);
    if (opened != S_OK) {
        archive_->Release();
        archive_ = nullptr;
        // With encrypted headers a wrong password fails only after the
        // library asked for it; a damaged archive fails before that.
        if (opened == S_FALSE && source.requests > 0)
            throw LoadError("The dictionary package's password is wrong");
        throw LoadError("The dictionary package is damaged and cannot be opened");
    }
    if (archive_->GetNumberOfItems(&count_) != S_OK) {
        archive_->Close();
        archive_->Release();
        archive_ = nullptr;
        throw LoadError("The dictionary package is damaged and cannot be opened");
    }
}

PackageReader::~PackageReader() {
    if (archive_) {
        archive_->Close();
        archive_->Release();
    }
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

void PackageReader::extractAll(
    const std::function<void(std::uint32_t)>& before,
    const std::function<void(std::uint32_t, const QByteArray&, LineText&&)>& item,
    const Decode& decode) {
    std::vector<std::uint32_t> indices(count_);
    std::iota(indices.begin(), indices.end(), 0u);
    PasswordSource source(library_, password_);
    ItemQueue queue;
    std::vector<std::uint64_t> sizes(count_);
    for (std::uint32_t i = 0; i < count_; ++i)
        sizes[i] = itemSize(i);
    ExtractCallback callback(source, queue, decode, std::move(sizes));
    HRESULT result = S_OK;
    // The library unpacks on its own thread while this one parses, so the
    // tables are only ever touched by the caller's thread.
    std::thread extraction([&] {
        result = archive_->Extract(indices.data(), count_, 0, &callback);
        queue.finish();
    });
    std::exception_ptr failure;
    try {
        while (auto next = queue.pop()) {
            before(next->index);
            LineText lines = next->text.valid() ? next->text.get() : LineText();
            item(next->index, next->bytes, std::move(lines));
        }
    } catch (...) {
        failure = std::current_exception();
        queue.cancel();
    }
    extraction.join();
    if (failure)
        std::rethrow_exception(failure);
    if (callback.error())
        std::rethrow_exception(callback.error());
    if (result != S_OK || callback.delivered != count_)
        throw LoadError("The dictionary package is damaged and cannot be read");
}

} // namespace lanmo::dictionary
