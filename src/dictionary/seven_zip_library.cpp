#include "dictionary/seven_zip_library.h"

#include "dictionary/load_error.h"

namespace lanmo::dictionary {

using namespace sevenzip;

SevenZipLibrary::SevenZipLibrary(const std::string& path)
    : path_(path), library_(path, platform::SymbolLookup::OwnFirst) {
    if (!library_.loaded())
        throw LoadError("Error loading library " + path);
    createObject_ = library_.function<CreateObjectFunc>("CreateObject");
    sysAllocString_ = library_.function<SysAllocStringFunc>("SysAllocString");
    sysFreeString_ = library_.function<SysFreeStringFunc>("SysFreeString");
    if (!sysAllocString_ && !sysFreeString_) {
        // The Windows DLL exports neither: its strings are the system's
        // (oleaut32's), and so must be the ones it is handed and we free.
        const platform::BstrFunctions system = platform::SystemBstrFunctions();
        sysAllocString_ = system.allocate;
        sysFreeString_ = system.free;
    }
    const auto getModuleProp = library_.function<GetModulePropFunc>("GetModuleProp");
    if (!createObject_ || !sysAllocString_ || !sysFreeString_)
        throw LoadError(path + " is not a 7z library");
    // Builds before 7-Zip 23 (p7zip) give IUnknown a virtual destructor and
    // do not export GetModuleProp: their vtables do not match ours.
    PROPVARIANT layout;
    if (!getModuleProp || getModuleProp(kModuleInterfaceType, &layout) != S_OK ||
        layout.vt != VT_UI4 || layout.ulVal != kInterfaceWithoutVirtualDestructor)
        throw LoadError(path + " has an unsupported 7-Zip interface layout");
}

IInArchive* SevenZipLibrary::createReader() const {
    void* out = nullptr;
    if (createObject_(&CLSID_CFormat7z, &IID_IInArchive, &out) != S_OK || !out)
        throw LoadError(path_ + " is not a 7z library");
    return static_cast<IInArchive*>(out);
}

} // namespace lanmo::dictionary
