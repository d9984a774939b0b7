#pragma once

// What the panel sees of the text output: texts and keys out, likely text
// announced. Who receives them is TextOutput's decision, not the panel's.

#include "platform/typist.h"
#include "platform/virtual_keys.h"

#include <cstdint>
#include <string_view>

namespace lanmo::platform {

class TextSink {
public:
    virtual ~TextSink() = default;
    // False when nothing received the text, or not all of it.
    virtual bool SendTextToTarget(std::u16string_view text) = 0;
    // kVkBack, kVkSpace or kVkReturn, down then up.
    virtual void PressKey(std::uint8_t virtualKey) = 0;
    // Characters that may be sent soon; nothing is sent.
    virtual void PrepareText(std::u16string_view likely, Foreseen foreseen = Foreseen::Shown) = 0;
};

} // namespace lanmo::platform
