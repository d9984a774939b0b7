#include "platform/url_scheme.h"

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

} // namespace lanmo::platform
