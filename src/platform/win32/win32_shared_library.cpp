#include "platform/shared_library.h"

#include "platform/win32/win32_error_text.h"

#include <windows.h>

#include <filesystem>
#include <oleauto.h>

namespace lanmo::platform {

// A DLL's own names are bound when it is linked: every lookup is OwnFirst.
SharedLibrary::SharedLibrary(const std::string& name, SymbolLookup /*lookup*/) {
    // UTF-8 to the wide path the system takes.
    const std::filesystem::path path(std::u8string(name.begin(), name.end()));
    // Never the working folder or PATH, where anyone may have planted a DLL
    // of that name: a bare name is looked for beside the program and in the
    // system folder; a library given by path finds its own DLLs beside it.
    const DWORD search = path.is_absolute()
                             ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS
                             : LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
    HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, search);
    if (module == nullptr) {
        error_ = name + ": " + win32::ErrorText(::GetLastError());
        return;
    }
    handle_ = module;
}

void SharedLibrary::close() {
    if (handle_ != nullptr && !keep_)
        ::FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
}

void* SharedLibrary::symbol(const char* name) const {
    if (handle_ == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), name));
}

BstrFunctions SystemBstrFunctions() {
    return {&::SysAllocString, &::SysFreeString};
}

} // namespace lanmo::platform
