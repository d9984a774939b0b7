#include "dictionary/seven_zip_library.h"

#include "dictionary/load_error.h"

#include <dlfcn.h>

namespace lanmo::dictionary {

using namespace sevenzip;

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

template <typename F> F symbol(void* handle, const char* name) {
    return reinterpret_cast<F>(dlsym(handle, name));
}

} // namespace

SevenZipLibrary::SevenZipLibrary(const std::string& path) : path_(path) {
    // RTLD_DEEPBIND keeps the library's thousands of exported names from
    // binding to ours, and ours to its.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | kDeepBind);
    if (!handle_)
        throw LoadError("Error loading library " + path);
    createObject_ = symbol<CreateObjectFunc>(handle_, "CreateObject");
    sysAllocString_ = symbol<SysAllocStringFunc>(handle_, "SysAllocString");
    sysFreeString_ = symbol<SysFreeStringFunc>(handle_, "SysFreeString");
    auto getModuleProp = symbol<GetModulePropFunc>(handle_, "GetModuleProp");
    if (!createObject_ || !sysAllocString_ || !sysFreeString_) {
        dlclose(handle_);
        throw LoadError(path + " is not a 7z library");
    }
    // Builds before 7-Zip 23 (p7zip) give IUnknown a virtual destructor and
    // do not export GetModuleProp: their vtables do not match ours.
    PROPVARIANT layout;
    if (!getModuleProp || getModuleProp(kModuleInterfaceType, &layout) != S_OK ||
        layout.vt != VT_UI4 || layout.ulVal != kInterfaceWithoutVirtualDestructor) {
        dlclose(handle_);
        throw LoadError(path + " has an unsupported 7-Zip interface layout");
    }
}

SevenZipLibrary::~SevenZipLibrary() {
    dlclose(handle_);
}

IInArchive* SevenZipLibrary::createReader() const {
    void* out = nullptr;
    if (createObject_(&CLSID_CFormat7z, &IID_IInArchive, &out) != S_OK || !out)
        throw LoadError(path_ + " is not a 7z library");
    return static_cast<IInArchive*>(out);
}

} // namespace lanmo::dictionary
