#pragma once

#include <string>

namespace lanmo::platform {

// Which definition a library's own references to a name bind to.
enum class SymbolLookup {
    Default,
    // The library's own before the program's: keeps a library that exports
    // thousands of names from binding to ours, and ours to its. RTLD_DEEPBIND
    // on Linux, except under AddressSanitizer, which refuses it; a Windows
    // DLL binds its own names at link time anyway.
    OwnFirst,
};

// A shared library opened at run time, closed when the object goes.
class SharedLibrary {
public:
    // `name` in UTF-8: a path, or a bare file name looked for in the system's
    // library folders (on Windows the program's folder and the system's,
    // never the working folder or PATH). Check loaded() afterwards.
    explicit SharedLibrary(const std::string& name, SymbolLookup lookup = SymbolLookup::Default);
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // Why the library could not be opened, in the system's words.
    const std::string& error() const { return error_; }
    // An exported name's address; null when missing or not loaded.
    void* symbol(const char* name) const;
    // An exported function as the given function pointer type.
    template <typename Function> Function function(const char* name) const {
        return reinterpret_cast<Function>(symbol(name));
    }
    // Leaves the library in the process after this object goes: threads
    // may still run its code while the process exits.
    void keepLoaded() { keep_ = true; }

private:
    void close();

    void* handle_ = nullptr;
    bool keep_ = false;
    std::string error_;
};

// COM's string allocator where the system has one (SysAllocString and
// SysFreeString of oleaut32 on Windows): what a DLL's BSTRs are made and
// freed with. Both null elsewhere.
struct BstrFunctions {
    wchar_t* (*allocate)(const wchar_t* text) = nullptr;
    void (*free)(wchar_t* text) = nullptr;
};
BstrFunctions SystemBstrFunctions();

} // namespace lanmo::platform
