// Run-time libraries and the program's own path against real Win32 (Wine):
// 7-Zip's DLL, copied beside the test as the program has it beside itself.
#include "dictionary/seven_zip_abi.h"
#include "platform/executable_path.h"
#include "platform/shared_library.h"

#include <cwchar>
#include <gtest/gtest.h>

namespace lanmo::platform {
namespace {

namespace sz = dictionary::sevenzip;

TEST(Win32SharedLibrary, SevenZipsDllLoadsFromBesideTheProgramWithOurInterfaceLayout) {
    const SharedLibrary library("7z.dll", SymbolLookup::OwnFirst);
    ASSERT_TRUE(library.loaded()) << library.error();
    EXPECT_NE(library.symbol("CreateObject"), nullptr);
    // Its strings are oleaut32's: it exports no allocator of its own.
    EXPECT_EQ(library.symbol("SysAllocString"), nullptr);
    const auto getModuleProp = library.function<sz::GetModulePropFunc>("GetModuleProp");
    ASSERT_NE(getModuleProp, nullptr);
    sz::PROPVARIANT layout;
    ASSERT_EQ(getModuleProp(sz::kModuleInterfaceType, &layout), sz::S_OK);
    EXPECT_EQ(layout.vt, sz::VT_UI4);
    EXPECT_EQ(layout.ulVal, sz::kInterfaceWithoutVirtualDestructor);

    const auto createObject = library.function<sz::CreateObjectFunc>("CreateObject");
    ASSERT_NE(createObject, nullptr);
    void* reader = nullptr;
    ASSERT_EQ(createObject(&sz::CLSID_CFormat7z, &sz::IID_IInArchive, &reader), sz::S_OK);
    ASSERT_NE(reader, nullptr);
    std::uint32_t items = 1;
    auto* archive = static_cast<sz::IInArchive*>(reader);
    EXPECT_EQ(archive->GetNumberOfItems(&items), sz::S_OK); // through our vtable
    EXPECT_EQ(items, 0u);
    archive->Release();
}

TEST(Win32SharedLibrary, AMissingLibrarySaysWhichAndWhy) {
    const SharedLibrary library("lanmo-no-such-library.dll");
    EXPECT_FALSE(library.loaded());
    EXPECT_EQ(library.symbol("anything"), nullptr);
    EXPECT_NE(library.error().find("lanmo-no-such-library.dll: error 126"), std::string::npos)
        << library.error();
}

TEST(Win32SharedLibrary, TheSystemsStringsRoundTrip) {
    const BstrFunctions system = SystemBstrFunctions();
    ASSERT_NE(system.allocate, nullptr);
    ASSERT_NE(system.free, nullptr);
    wchar_t* text = system.allocate(L"岚墨");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wcscmp(text, L"岚墨"), 0);
    // A BSTR carries its length in bytes before the text.
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(text)[-1], 4u);
    system.free(text);
}

TEST(Win32ExecutablePath, NamesThisTestProgram) {
    const std::filesystem::path self = ExecutablePath();
    EXPECT_TRUE(self.is_absolute()) << self;
    EXPECT_EQ(self.filename(), "test_platform_win32.exe");
    EXPECT_TRUE(std::filesystem::is_regular_file(self));
}

} // namespace
} // namespace lanmo::platform
