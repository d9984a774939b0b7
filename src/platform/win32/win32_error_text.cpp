#include "platform/win32/win32_error_text.h"

#include <windows.h>

#include <filesystem>
#include <string_view>

namespace lanmo::platform::win32 {

std::string ErrorText(unsigned long error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring_view message(text, length);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
        message.remove_suffix(1);
    std::string described = "error " + std::to_string(error);
    if (!message.empty()) {
        // UTF-16 to UTF-8, as the standard library converts paths.
        const std::u8string utf8 = std::filesystem::path(message).u8string();
        described += ": " + std::string(utf8.begin(), utf8.end());
    }
    ::LocalFree(text);
    return described;
}

} // namespace lanmo::platform::win32
