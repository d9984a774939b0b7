#pragma once

#include "dictionary/seven_zip_abi.h"
#include "platform/shared_library.h"

#include <string>

namespace lanmo::dictionary {

// The installed 7-Zip library, loaded by its absolute path. Never loaded from
// a writable temporary place: that would run whatever code was planted there.
class SevenZipLibrary {
public:
    // Throws LoadError: "Error loading library <path>", "<path> is not a 7z
    // library", or an unsupported interface layout.
    explicit SevenZipLibrary(const std::string& path);
    SevenZipLibrary(const SevenZipLibrary&) = delete;
    SevenZipLibrary& operator=(const SevenZipLibrary&) = delete;

    // A new 7z archive reader; the caller releases it. Throws LoadError.
    sevenzip::IInArchive* createReader() const;
    // Strings handed to the library are allocated by its allocator.
    sevenzip::BSTR allocString(const std::wstring& text) const {
        return sysAllocString_(text.c_str());
    }
    void freeString(sevenzip::BSTR text) const { sysFreeString_(text); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    platform::SharedLibrary library_;
    sevenzip::CreateObjectFunc createObject_ = nullptr;
    sevenzip::SysAllocStringFunc sysAllocString_ = nullptr;
    sevenzip::SysFreeStringFunc sysFreeString_ = nullptr;
};

} // namespace lanmo::dictionary
