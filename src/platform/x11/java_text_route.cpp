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

} // namespace lanmo::platform::x11
