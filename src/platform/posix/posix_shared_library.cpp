#include "platform/shared_library.h"

#include <dlfcn.h>

namespace lanmo::platform {
namespace {

// AddressSanitizer refuses libraries opened with RTLD_DEEPBIND; sanitizer
// builds do without it.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDeepBind = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kDeepBind = 0;
#else
constexpr int kDeepBind = RTLD_DEEPBIND;
#endif
#else
constexpr int kDeepBind = RTLD_DEEPBIND;
#endif

} // namespace

SharedLibrary::SharedLibrary(const std::string& name, SymbolLookup lookup) {
    const int flags = RTLD_NOW | RTLD_LOCAL | (lookup == SymbolLookup::OwnFirst ? kDeepBind : 0);
    handle_ = ::dlopen(name.c_str(), flags);
    if (handle_ == nullptr) {
        const char* reason = ::dlerror();
        error_ = reason != nullptr ? reason : "dlopen failed";
    }
}

void SharedLibrary::close() {
    if (handle_ != nullptr && !keep_)
        ::dlclose(handle_);
    handle_ = nullptr;
}

void* SharedLibrary::symbol(const char* name) const {
    return handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
}

BstrFunctions SystemBstrFunctions() {
    return {};
}

} // namespace lanmo::platform
