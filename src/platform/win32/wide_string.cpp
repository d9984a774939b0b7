#include "platform/win32/wide_string.h"

#include <windows.h>

#include <climits>

namespace lanmo::platform::win32 {

std::optional<std::wstring> WideFromUtf8(std::string_view utf8) {
    if (utf8.empty())
        return std::wstring();
    if (utf8.size() > INT_MAX)
        return std::nullopt;
    const int bytes = static_cast<int>(utf8.size());
    // Invalid sequences fail instead of turning into U+FFFD unnoticed.
    const int units =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), bytes, nullptr, 0);
    if (units <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), bytes, wide.data(),
                            units) != units)
        return std::nullopt;
    return wide;
}

} // namespace lanmo::platform::win32
