#pragma once

// Keysyms (X11's numbering, which XKB and Wayland share) for what the panel
// types, the joining of UTF-16 surrogate pairs into characters (done once, by
// TextOutput) and back (the routes that post UTF-16 units), and their UTF-8
// for routes that deliver strings. Plain C++: used by every route.

#include "platform/typist.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lanmo::platform {

using Keysym = std::uint32_t;
inline constexpr Keysym kNoKeysym = 0;

// The keysym that types the character: Latin-1 as itself, the rest as
// Unicode keysyms, a few controls as their keys (Backspace, Tab, Return,
// Escape, Delete); kNoKeysym for other controls, surrogates and non-characters
// beyond U+10FFFF.
Keysym KeysymForCodePoint(char32_t codePoint);

// The keysym of a key the panel presses.
Keysym KeysymFor(NamedKey key);

// Code points of UTF-16 units; a lone surrogate is no character and is left out.
std::u32string JoinSurrogates(std::u16string_view units);

// Code points (as JoinSurrogates gives them) as UTF-16 units, a character
// outside the BMP as its two surrogates, high first.
std::u16string Utf16Units(std::u32string_view text);

// Code points (as JoinSurrogates gives them) as UTF-8.
std::string Utf8(std::u32string_view text);

} // namespace lanmo::platform
