#include "platform/key_symbols.h"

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

Keysym KeysymFor(NamedKey key) {
    switch (key) {
    case NamedKey::Backspace:
        return 0xFF08; // BackSpace
    case NamedKey::Space:
        return 0x0020; // space
    case NamedKey::Return:
        break;
    }
    return 0xFF0D; // Return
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

std::u16string Utf16Units(std::u32string_view text) {
    std::u16string units;
    for (const char32_t c : text) {
        if (c < 0x10000) {
            units += static_cast<char16_t>(c);
        } else {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return units;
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
