// Loads 7z.dll as the program will, and lists the archive formats it
// offers through its exported GetNumberOfFormats/GetHandlerProperty2.
// Usage: load_7z PATH\7z.dll
#include <windows.h>

#include <cstdio>

namespace {
using NumberOfFormats = HRESULT(WINAPI*)(UINT32*);
using HandlerProperty2 = HRESULT(WINAPI*)(UINT32, PROPID, PROPVARIANT*);
const PROPID kName = 0; // NArchive::NHandlerPropID::kName
} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    HMODULE dll = LoadLibraryA(argv[1]);
    if (!dll) {
        std::printf("7z: LoadLibrary failed: %lu\n", GetLastError());
        return 1;
    }
    auto count = reinterpret_cast<NumberOfFormats>(GetProcAddress(dll, "GetNumberOfFormats"));
    auto property = reinterpret_cast<HandlerProperty2>(GetProcAddress(dll, "GetHandlerProperty2"));
    bool create = GetProcAddress(dll, "CreateObject") != nullptr;
    UINT32 formats = 0;
    if (!count || !property || !create || count(&formats) != S_OK) {
        std::printf("7z: exports missing\n");
        return 1;
    }
    std::printf("7z: formats");
    for (UINT32 i = 0; i < formats; ++i) {
        PROPVARIANT name;
        PropVariantInit(&name);
        if (property(i, kName, &name) == S_OK && name.vt == VT_BSTR)
            std::printf(" %ls", name.bstrVal);
        PropVariantClear(&name);
    }
    std::printf("\n");
    FreeLibrary(dll);
    return 0;
}
