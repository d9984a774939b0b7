#pragma once

// The Windows virtual keys and key-event flag the panel's key presses are
// described in, with their own names so that <windows.h> macros cannot
// collide with them. Plain C++.

#include "platform/typist.h"

#include <cstdint>
#include <optional>

namespace lanmo::platform {

inline constexpr std::uint32_t kKeyEventKeyUp = 0x0002; // KEYEVENTF_KEYUP
inline constexpr std::uint8_t kVkBack = 0x08;
inline constexpr std::uint8_t kVkReturn = 0x0D;
inline constexpr std::uint8_t kVkSpace = 0x20;

// The named key of a virtual key; nullopt for one the panel never presses.
constexpr std::optional<NamedKey> NamedKeyOf(std::uint8_t virtualKey) {
    switch (virtualKey) {
    case kVkBack:
        return NamedKey::Backspace;
    case kVkSpace:
        return NamedKey::Space;
    case kVkReturn:
        return NamedKey::Return;
    default:
        return std::nullopt;
    }
}

constexpr std::uint8_t VirtualKeyOf(NamedKey key) {
    switch (key) {
    case NamedKey::Backspace:
        return kVkBack;
    case NamedKey::Space:
        return kVkSpace;
    case NamedKey::Return:
        break;
    }
    return kVkReturn;
}

} // namespace lanmo::platform
