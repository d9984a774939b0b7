#include "platform/user32/message_typist.h"

#include "platform/key_symbols.h"
#include "platform/virtual_keys.h"

namespace lanmo::platform::user32 {

bool MessageTypist::TypeText(WindowHandle destination, std::u32string_view text) {
    for (const char16_t unit : Utf16Units(text))
        calls_.PostMessageW(destination, kWmChar, static_cast<std::uintptr_t>(unit), 1);
    return true;
}

void MessageTypist::SendKeyEvent(NamedKey key, bool up) {
    const std::uint8_t virtualKey = VirtualKeyOf(key);
    const std::uint32_t scanCode = calls_.MapVirtualKeyW(virtualKey, kMapVkToVsc);
    calls_.keybd_event(virtualKey, static_cast<std::uint8_t>(scanCode & 0xFF),
                       up ? kKeyEventKeyUp : 0, 0);
}

} // namespace lanmo::platform::user32
