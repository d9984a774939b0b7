#pragma once

// Our own declarations of the few COM-style interfaces of the 7-Zip library
// (7z.so, 7z.dll) that the package reader needs. Layout as the library has it
// since 7-Zip 23 (and on Windows always): IUnknown without a virtual
// destructor, HRESULT and 32-bit counts as 32-bit integers, BSTR of the
// system's wchar_t: 4 bytes on Linux, as the library's own build there has
// it, and UTF-16 on Windows, as COM has it. The Windows build is x64 only,
// where COM's __stdcall is the one calling convention and needs no mark.

#include <cstdint>

namespace lanmo::dictionary::sevenzip {

using HRESULT = std::int32_t;
using PROPID = std::uint32_t;
using BSTR = wchar_t*;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};

inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}

// 7-Zip's interface ids: {23170F69-40C1-278A-0000-00gg00ii0000}.
constexpr GUID interfaceId(std::uint8_t group, std::uint8_t id) {
    return {0x23170F69, 0x40C1, 0x278A, {0, 0, 0, group, 0, id, 0, 0}};
}

inline constexpr GUID IID_IUnknown = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID IID_ISequentialInStream = interfaceId(0x03, 0x01);
inline constexpr GUID IID_ISequentialOutStream = interfaceId(0x03, 0x02);
inline constexpr GUID IID_IInStream = interfaceId(0x03, 0x03);
inline constexpr GUID IID_ICryptoGetTextPassword = interfaceId(0x05, 0x10);
inline constexpr GUID IID_IArchiveOpenCallback = interfaceId(0x06, 0x10);
inline constexpr GUID IID_IArchiveExtractCallback = interfaceId(0x06, 0x20);
inline constexpr GUID IID_IInArchive = interfaceId(0x06, 0x60);
// The 7z format's handler class.
inline constexpr GUID CLSID_CFormat7z = {
    0x23170F69, 0x40C1, 0x278A, {0x10, 0x00, 0x00, 0x01, 0x10, 0x07, 0x00, 0x00}};

enum VarType : std::uint16_t { VT_EMPTY = 0, VT_BSTR = 8, VT_BOOL = 11, VT_UI4 = 19, VT_UI8 = 21 };

// A counted array, never read: it makes the union as large as Windows'.
struct PropBlob {
    std::uint32_t size;
    void* data;
};

// The Windows library copies its whole PROPVARIANT into ours, 24 bytes on
// x64 for its counted arrays; the Linux build's is 16. Ours holds either.
struct PROPVARIANT {
    std::uint16_t vt = VT_EMPTY;
    std::uint16_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
    std::uint16_t reserved3 = 0;
    union {
        std::int16_t boolVal; // VARIANT_BOOL: -1 true, 0 false
        std::uint32_t ulVal;
        std::uint64_t uhVal;
        BSTR bstrVal;
        PropBlob blob;
    };
    PROPVARIANT() : uhVal(0) {}
};
static_assert(sizeof(PROPVARIANT) == 8 + 2 * sizeof(void*));

inline constexpr PROPID kpidIsDir = 6;
inline constexpr PROPID kpidSize = 7;

// Extraction modes and per-item results of IArchiveExtractCallback.
inline constexpr std::int32_t kExtract = 0;
inline constexpr std::int32_t kSkip = 2; // an item not asked for, in the same solid block
inline constexpr std::int32_t kOperationOk = 0;
inline constexpr std::int32_t kWrongPassword = 9;

// GetModuleProp ids and the interface-type answer.
inline constexpr PROPID kModuleInterfaceType = 0;
inline constexpr PROPID kModuleVersion = 1;
inline constexpr std::uint32_t kInterfaceWithoutVirtualDestructor = 0;

// The destructors are protected and non-virtual: the library's vtables have
// no destructor slots, and objects are never deleted through these types.
struct IUnknown {
    virtual HRESULT QueryInterface(const GUID* iid, void** out) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

struct ISequentialInStream : IUnknown {
    virtual HRESULT Read(void* data, std::uint32_t size, std::uint32_t* processed) = 0;

protected:
    ~ISequentialInStream() = default;
};

struct IInStream : ISequentialInStream {
    virtual HRESULT Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) = 0;

protected:
    ~IInStream() = default;
};

struct ISequentialOutStream : IUnknown {
    virtual HRESULT Write(const void* data, std::uint32_t size, std::uint32_t* processed) = 0;

protected:
    ~ISequentialOutStream() = default;
};

struct ICryptoGetTextPassword : IUnknown {
    virtual HRESULT CryptoGetTextPassword(BSTR* password) = 0;

protected:
    ~ICryptoGetTextPassword() = default;
};

struct IArchiveOpenCallback : IUnknown {
    virtual HRESULT SetTotal(const std::uint64_t* files, const std::uint64_t* bytes) = 0;
    virtual HRESULT SetCompleted(const std::uint64_t* files, const std::uint64_t* bytes) = 0;

protected:
    ~IArchiveOpenCallback() = default;
};

struct IProgress : IUnknown {
    virtual HRESULT SetTotal(std::uint64_t total) = 0;
    virtual HRESULT SetCompleted(const std::uint64_t* completed) = 0;

protected:
    ~IProgress() = default;
};

struct IArchiveExtractCallback : IProgress {
    virtual HRESULT GetStream(std::uint32_t index, ISequentialOutStream** stream,
                              std::int32_t askExtractMode) = 0;
    virtual HRESULT PrepareOperation(std::int32_t askExtractMode) = 0;
    virtual HRESULT SetOperationResult(std::int32_t result) = 0;

protected:
    ~IArchiveExtractCallback() = default;
};

struct IInArchive : IUnknown {
    virtual HRESULT Open(IInStream* stream, const std::uint64_t* maxCheckStartPosition,
                         IArchiveOpenCallback* callback) = 0;
    virtual HRESULT Close() = 0;
    virtual HRESULT GetNumberOfItems(std::uint32_t* count) = 0;
    virtual HRESULT GetProperty(std::uint32_t index, PROPID prop, PROPVARIANT* value) = 0;
    virtual HRESULT Extract(const std::uint32_t* indices, std::uint32_t count,
                            std::int32_t testMode, IArchiveExtractCallback* callback) = 0;
    // Further methods follow in the library's table; they are never called.

protected:
    ~IInArchive() = default;
};

// Reference counts are kept for the library's sake only: every object here
// lives on our side and outlives the calls that use it.
template <typename Interface> class RefCounted : public Interface {
public:
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override { return --refs_; }

protected:
    ~RefCounted() = default;

private:
    std::uint32_t refs_ = 1;
};

using CreateObjectFunc = HRESULT (*)(const GUID* clsid, const GUID* iid, void** out);
using GetModulePropFunc = HRESULT (*)(PROPID prop, PROPVARIANT* value);
using SysAllocStringFunc = BSTR (*)(const wchar_t* text);
using SysFreeStringFunc = void (*)(BSTR text);

} // namespace lanmo::dictionary::sevenzip
