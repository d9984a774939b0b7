#pragma once

// xcb replies are malloc'd and the caller frees them.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace lanmo::platform::x11 {

struct FreeXcbReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeXcbReply>;

// The first 32-bit value of a property of this type, if it has one.
inline std::optional<unsigned long> Value32(const xcb_get_property_reply_t* reply,
                                            xcb_atom_t type) {
    if (!reply || reply->type != type || reply->format != 32 || reply->value_len < 1)
        return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
}

} // namespace lanmo::platform::x11
