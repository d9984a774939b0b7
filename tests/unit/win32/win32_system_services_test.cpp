// The system services against real Win32 (Wine, in the Linux build): the
// registry they write is read back, the shell starts a real program.

#include "peer_process.h"
#include "peer_result.h"
#include "platform/win32/win32_system_services.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace lanmo::platform::win32 {
namespace {

namespace fs = std::filesystem;

std::optional<std::wstring> ReadString(const std::wstring& key, const wchar_t* name) {
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    std::wstring value(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value.data(),
                     &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    value.resize(bytes / sizeof(wchar_t) - 1); // without the terminating null
    return value;
}

bool KeyExists(const std::wstring& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

// A scheme of this test process, its key tree deleted afterwards.
struct TestScheme {
    std::string name = "lanmo-test-" + std::to_string(GetCurrentProcessId());
    std::wstring key = L"Software\\Classes\\" + std::wstring(name.begin(), name.end());
    ~TestScheme() { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); }
};

TEST(Win32SystemServices, UrlProtocolIsWrittenForTheUserAndFollowsTheExecutable) {
    Win32SystemServices services;
    TestScheme scheme;
    // Registered anew at each start: a moved program replaces the command.
    for (const wchar_t* executable : {L"C:\\岚墨 输入法\\lanmo.exe", L"D:\\moved\\lanmo.exe"}) {
        services.RegisterUrlProtocol(scheme.name, fs::path(executable));
        EXPECT_EQ(ReadString(scheme.key, nullptr),
                  L"URL:" + std::wstring(scheme.name.begin(), scheme.name.end()) + L" Protocol");
        EXPECT_EQ(ReadString(scheme.key, L"URL Protocol"), std::wstring(executable));
        EXPECT_EQ(ReadString(scheme.key + L"\\shell\\open\\command", nullptr),
                  L"\"" + std::wstring(executable) + L"\" \"%1\"");
    }
}

TEST(Win32SystemServices, UrlProtocolOfAnEmptyPathIsTheOwnExecutable) {
    Win32SystemServices services;
    TestScheme scheme;
    services.RegisterUrlProtocol(scheme.name, {});
    const std::wstring own = services.OwnExecutablePath().wstring();
    EXPECT_EQ(ReadString(scheme.key, L"URL Protocol"), own);
    EXPECT_EQ(ReadString(scheme.key + L"\\shell\\open\\command", nullptr),
              L"\"" + own + L"\" \"%1\"");
}

TEST(Win32SystemServices, MalformedSchemeIsRefusedBeforeAnythingIsWritten) {
    Win32SystemServices services;
    for (const char* scheme : {"", "1lanmo", "lanmo test", "lanmo-bad\\sub", "lanmo;x"}) {
        EXPECT_THROW(services.RegisterUrlProtocol(scheme, L"C:\\lanmo.exe"), std::invalid_argument)
            << scheme;
    }
    EXPECT_FALSE(KeyExists(L"Software\\Classes\\lanmo-bad"));
    EXPECT_FALSE(KeyExists(L"Software\\Classes\\lanmo test"));
}

TEST(Win32SystemServices, OwnExecutablePathIsThisTestProgram) {
    const fs::path own = Win32SystemServices().OwnExecutablePath();
    EXPECT_TRUE(own.is_absolute()) << own;
    EXPECT_EQ(own.filename(), fs::path(L"test_platform_win32.exe"));
    EXPECT_TRUE(fs::is_regular_file(own)) << own;
}

TEST(Win32SystemServices, ProcessPriorityBecomesHigh) {
    Win32SystemServices().RaiseProcessPriority();
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(HIGH_PRIORITY_CLASS));
}

// The shell starts a program from a UTF-8 path with a blank and Chinese
// characters in it; the program sets the event named in its environment.
TEST(Win32SystemServices, OpenInShellStartsTheTargetOfAUtf8Path) {
    const fs::path folder =
        fs::temp_directory_path() / (L"岚墨 shell " + std::to_wstring(GetCurrentProcessId()));
    fs::create_directories(folder);
    const fs::path program = folder / L"打开.exe";
    fs::copy_file(test::PeerPath(), program, fs::copy_options::overwrite_existing);
    const std::string eventName = "lanmo-open-in-shell-" + std::to_string(GetCurrentProcessId());
    HANDLE started = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(started, nullptr);
    SetEnvironmentVariableA("LANMO_PEER_EVENT", eventName.c_str());

    const std::u8string utf8 = program.u8string();
    Win32SystemServices().OpenInShell(std::string(utf8.begin(), utf8.end()));
    const DWORD waited = WaitForSingleObject(started, 30000);
    CloseHandle(started);
    EXPECT_EQ(waited, WAIT_OBJECT_0) << "the program was not started";

    // Its file stays locked until it has exited.
    std::error_code error;
    for (int i = 0; i < 100 && fs::remove_all(folder, error) == static_cast<std::uintmax_t>(-1);
         ++i)
        Sleep(100);
    EXPECT_FALSE(fs::exists(folder)) << folder;
}

} // namespace
} // namespace lanmo::platform::win32
