#pragma once

// The Windows route's typist: one WM_CHAR per UTF-16 unit posted to the
// destination (a character outside the BMP as its two surrogates, high
// first), nothing waiting for the target; keys through keybd_event with the
// key's scan code. Windows delivers the posts by itself: nothing to prepare.

#include "platform/typist.h"
#include "platform/user32/user32_calls.h"

namespace lanmo::platform::user32 {

class MessageTypist final : public Typist {
public:
    explicit MessageTypist(User32Calls& calls) : calls_(calls) {}

    // Posts are not examined: a target gone makes them fail silently.
    bool TypeText(WindowHandle destination, std::u32string_view text) override;
    void SendKeyEvent(NamedKey key, bool up) override;

private:
    User32Calls& calls_;
};

} // namespace lanmo::platform::user32
