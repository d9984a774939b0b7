#pragma once

// Delivers text as the compositor's input method (zwp_input_method_v1), the
// way KWin takes an on-screen keyboard: KWin starts the program it was told
// to use as its virtual keyboard, hands it a connection of its own
// ($WAYLAND_SOCKET), and offers the protocol to that connection only. While
// a program's text field is active KWin gives us a context; text is
// committed to it as a string, Space too (KWin 5.27 loses the space
// keysym on its way to a GTK 4 entry), and other keys (Backspace, Return)
// go as keysyms. Backspace is not turned into a deletion of the text around
// the cursor: GTK 4.8 counts the protocol's bytes as characters. Without an
// active context nothing would receive text: HasTarget says so.

#include "platform/wayland/connection_reader.h"
#include "platform/wayland/wayland_typist.h"

#include <cstdint>
#include <memory>
#include <optional>

struct wl_display;
struct wl_registry;
struct zwp_input_method_v1;
struct zwp_input_method_context_v1;

namespace lanmo::platform::wayland {

class InputMethod final : public WaylandTypist {
public:
    // nullptr unless $WAYLAND_SOCKET is set and that compositor offers
    // zwp_input_method_v1 to us.
    static std::unique_ptr<InputMethod> Connect();
    ~InputMethod() override;
    InputMethod(const InputMethod&) = delete;
    InputMethod& operator=(const InputMethod&) = delete;

    bool Type(std::u32string_view text) override;
    bool PressKey(Keysym keysym, bool press) override;
    void BindAhead(std::u32string_view) override {} // strings need no keys
    bool HasTarget() override;
    void WatchConnection(DescriptorWatch& watch, std::function<void()> lost) override {
        reader_->Watch(watch, std::move(lost));
    }

private:
    struct Listeners;
    InputMethod() = default;
    void Drop(zwp_input_method_context_v1* context);

    wl_display* display_ = nullptr;
    // Takes the events (an activation, a state serial) as they arrive.
    std::optional<ConnectionReader> reader_;
    wl_registry* registry_ = nullptr;
    zwp_input_method_v1* method_ = nullptr;
    zwp_input_method_context_v1* context_ = nullptr;
    std::uint32_t serial_ = 0; // of the text field's latest state
    std::uint32_t start_ = 0;
};

} // namespace lanmo::platform::wayland
