#include "recognizer/reply.h"

#include <cstdint>
#include <cstdio>

namespace lanmo::recognizer {
namespace {

// Decodes the model's UTF-8 labels; a broken label yields nothing.
bool AppendCodePoints(const std::string& utf8, std::u32string& out) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size())
            return false;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return true;
}

void AppendEscape(std::string& body, std::uint32_t unit) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(unit));
    body += buffer;
}

} // namespace

std::string FormatRecognitionReply(const std::vector<std::string>& candidatesUtf8) {
    std::string body = "{\"s\":\"";
    for (const std::string& candidate : candidatesUtf8) {
        std::u32string codePoints;
        if (!AppendCodePoints(candidate, codePoints))
            continue;
        for (char32_t cp : codePoints) {
            if (cp >= 0x10000) {
                AppendEscape(body, 0xD800 + ((cp - 0x10000) >> 10));
                AppendEscape(body, 0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                AppendEscape(body, cp);
            }
        }
    }
    body += "\"}";
    return body;
}

} // namespace lanmo::recognizer
