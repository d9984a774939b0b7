#include "platform/win32/win32_system_services.h"

#include "platform/executable_path.h"
#include "platform/url_scheme.h"
#include "platform/win32/wide_string.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <stdexcept>
#include <string>

namespace lanmo::platform::win32 {

namespace fs = std::filesystem;

namespace {

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A key opened for writing values, made with its missing parents.
class RegistryKey {
public:
    RegistryKey(HKEY root, const std::wstring& subKey, std::string shownName)
        : shownName_(std::move(shownName)) {
        const LSTATUS status =
            RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_SET_VALUE, nullptr, &key_, nullptr);
        if (status != ERROR_SUCCESS)
            Fail("Cannot create", status);
    }
    ~RegistryKey() { RegCloseKey(key_); }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // A null name is the key's default value.
    void SetString(const wchar_t* name, const std::wstring& value) {
        const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
        const LSTATUS status = RegSetValueExW(key_, name, 0, REG_SZ,
                                              reinterpret_cast<const BYTE*>(value.c_str()), bytes);
        if (status != ERROR_SUCCESS)
            Fail("Cannot write a value of", status);
    }

private:
    [[noreturn]] void Fail(const char* what, LSTATUS status) const {
        throw std::runtime_error(std::string(what) + " HKEY_CURRENT_USER\\" + shownName_ +
                                 ": error " + std::to_string(status));
    }

    HKEY key_ = nullptr;
    std::string shownName_;
};

// Shell extensions that ShellExecute may hand the target to expect COM.
class ComForThisCall {
public:
    ComForThisCall()
        : initialised_(SUCCEEDED(
              CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComForThisCall() {
        if (initialised_)
            CoUninitialize();
    }
    ComForThisCall(const ComForThisCall&) = delete;
    ComForThisCall& operator=(const ComForThisCall&) = delete;

private:
    bool initialised_;
};

} // namespace

void Win32SystemServices::RegisterUrlProtocol(std::string_view scheme,
                                              const fs::path& executablePath) {
    const fs::path executable = UrlHandlerPath(scheme, executablePath);
    const std::wstring exe = executable.wstring();
    // No file name holds a quote; one would break the command's quoting.
    if (exe.find(L'"') != std::wstring::npos)
        throw std::invalid_argument("Not a program path: " + Utf8(executable));

    // The scheme is ASCII, so its key name converts as it is.
    const std::string key = "Software\\Classes\\" + std::string(scheme);
    const std::wstring wideKey(key.begin(), key.end());
    {
        RegistryKey protocol(HKEY_CURRENT_USER, wideKey, key);
        protocol.SetString(nullptr,
                           L"URL:" + std::wstring(scheme.begin(), scheme.end()) + L" Protocol");
        protocol.SetString(L"URL Protocol", exe);
    }
    RegistryKey command(HKEY_CURRENT_USER, wideKey + L"\\shell\\open\\command",
                        key + "\\shell\\open\\command");
    // The shell puts the link in place of %1; the program does not read it.
    command.SetString(nullptr, L"\"" + exe + L"\" \"%1\"");
}

void Win32SystemServices::RaiseProcessPriority() {
    (void)SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
}

void Win32SystemServices::AddFirewallException(const fs::path&) {
    // Nothing to do, and nothing that should be done: Windows Firewall does
    // not filter loopback traffic, and the endpoint listens on 127.0.0.1
    // only. An exception for the program on all profiles and ports would
    // let other machines reach it, and writing one needs administrator
    // rights that a per-user installation does not have.
}

void Win32SystemServices::OpenInShell(std::string_view target) {
    const std::optional<std::wstring> wide = WideFromUtf8(target);
    if (!wide || wide->empty())
        return;
    ComForThisCall com;
    (void)ShellExecuteW(nullptr, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

fs::path Win32SystemServices::OwnExecutablePath() {
    return ExecutablePath();
}

} // namespace lanmo::platform::win32
