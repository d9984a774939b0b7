#include "platform/key_symbols.h"

#include "platform/window_system.h"

namespace lanmo::platform {

Keysym KeysymForCodePoint(char32_t codePoint) {
    switch (codePoint) {
    case U'\b':
        return 0xFF08; // BackSpace
    case U'\t':
        return 0xFF09; // Tab
    case U'\n':
    case U'\r':
        return 0xFF0D; // Return
    case 0x1B:
        return 0xFF1B; // Escape
    case 0x7F:
        return 0xFFFF; // Delete
    default:
        break;
    }
    if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0))
        return kNoKeysym;
    if (codePoint <= 0xFF)
        return codePoint; // Latin-1 keysyms are the code points
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return kNoKeysym;
    return 0x01000000 | codePoint;
}

Keysym KeysymForVirtualKey(std::uint32_t virtualKey) {
    switch (virtualKey) {
    case kVkBack:
        return 0xFF08; // BackSpace
    case kVkTab:
        return 0xFF09; // Tab
    case kVkReturn:
        return 0xFF0D; // Return
    case kVkEscape:
        return 0xFF1B; // Escape
    case kVkSpace:
        return 0x0020; // space
    case kVkLeft:
        return 0xFF51;
    case kVkUp:
        return 0xFF52;
    case kVkRight:
        return 0xFF53;
    case kVkDown:
        return 0xFF54;
    case kVkDelete:
        return 0xFFFF;
    default:
        return kNoKeysym;
    }
}

std::u32string JoinSurrogates(std::u16string_view units) {
    std::u32string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            text += 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (unit < 0xD800 || unit > 0xDFFF) {
            text += unit;
        } // a lone surrogate is no character
    }
    return text;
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

} // namespace lanmo::platform
