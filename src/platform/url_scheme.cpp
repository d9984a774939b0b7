#include "platform/url_scheme.h"

#include "platform/executable_path.h"

#include <stdexcept>
#include <string>

namespace lanmo::platform {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool IsValidUrlScheme(std::string_view scheme) {
    if (scheme.empty() || !IsAsciiLetter(scheme.front()))
        return false;
    for (const char c : scheme)
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    return true;
}

std::filesystem::path UrlHandlerPath(std::string_view scheme,
                                     const std::filesystem::path& executable) {
    if (!IsValidUrlScheme(scheme))
        throw std::invalid_argument("Not a URL scheme: " + std::string(scheme));
    const std::filesystem::path handler = executable.empty() ? ExecutablePath() : executable;
    if (handler.empty())
        throw std::runtime_error("The program's own path is unknown");
    return std::filesystem::absolute(handler);
}

} // namespace lanmo::platform
