#include "platform/x11/java_text_route.h"

#include <algorithm>

namespace lanmo::platform::x11 {

namespace {

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

bool IsJavaAwtWindow(const WmClass& focus, const WmClass& client) {
    constexpr std::string_view kPeerPrefix = "sun-awt-X11-";
    if (StartsWith(client.instance, kPeerPrefix) || StartsWith(client.className, kPeerPrefix))
        return true;
    return focus.instance == "Focus-Proxy-Window" && focus.className == "FocusProxy";
}

bool NeedsPasteIntoJava(std::u32string_view text) {
    return std::any_of(text.begin(), text.end(), [](char32_t c) { return NeedsPasteIntoJava(c); });
}

std::vector<TextPiece> SplitForJava(std::u32string_view text) {
    std::vector<TextPiece> pieces;
    for (const char32_t c : text) {
        const bool paste = NeedsPasteIntoJava(c);
        if (pieces.empty() || pieces.back().paste != paste)
            pieces.push_back({paste, {}});
        pieces.back().text += c;
    }
    return pieces;
}

std::string Utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace lanmo::platform::x11
