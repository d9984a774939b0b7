#pragma once

// Types Unicode text into whatever holds the keyboard focus of a Wayland
// compositor that offers zwp_virtual_keyboard_v1 (wlroots: sway, Hyprland,
// labwc, river, Wayfire), native programs and XWayland's alike.
//
// One virtual keyboard is kept for the whole session: a keyboard made for a
// text loses its first keys while the compositor sets it up. Its keymap is
// ours: a pool of keycodes, each carrying one keysym, is uploaded again
// whenever a text needs a keysym that no key carries. Uploading costs every
// XWayland program a keymap reload, and a keycode rebound soon after it was
// pressed can change what an earlier press meant to a program still reading
// it: so the pool is large, keys stay bound, and only keys idle for
// kRebindIdle are rebound, least recently used first. XWayland ignores a
// keymap without key types and a compatibility section, so the keymap
// includes XKB's "complete" ones.
//
// A compositor may put its own layout on every keyboard, ours too, when it
// reloads its configuration (sway does): our keys would then type the
// layout's characters. No event tells of it, so a keymap older than
// kKeymapTrusted is uploaded again before the next text; the clicks of one
// burst share one upload.
//
// XWayland takes a while to apply a keymap that gives keys new meanings: a
// key pressed before that reaches its X program as the key's old meaning
// (nothing, for a key that had none). Keys bound by an upload are pressed
// only kSettle after it; BindAhead binds the characters likely to come next
// (the candidates on show) so that clicks seldom wait. An upload of the same
// keymap changes no meaning and needs no wait.

#include "platform/key_symbols.h"
#include "platform/wayland/connection_reader.h"
#include "platform/wayland/wayland_typist.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

namespace lanmo::platform::wayland {

class VirtualKeyboard final : public WaylandTypist {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kRebindIdle{1000};
    static constexpr std::chrono::milliseconds kKeymapTrusted{500};
    static constexpr std::chrono::milliseconds kSettle{50};
    // Idle keys BindAhead leaves for characters it did not foresee.
    static constexpr std::size_t kKeptForUnforeseen = 16;

    // nullptr when no compositor answers at `display` (empty: $WAYLAND_DISPLAY)
    // or it offers no virtual keyboard.
    static std::unique_ptr<VirtualKeyboard> Connect(const std::string& display = {});
    ~VirtualKeyboard() override;
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    // Code points; characters without a keysym are skipped. False once the
    // compositor has closed the connection (nothing can be typed any more).
    bool Type(std::u32string_view text) override;
    // A key of its own keysym pressed or released (Backspace, Return …).
    bool PressKey(Keysym keysym, bool press) override;
    // Binds idle keys to characters that may be typed soon; presses nothing.
    void BindAhead(std::u32string_view likely) override;
    bool HasTarget() override { return true; } // whatever holds the focus
    void WatchConnection(DescriptorWatch& watch, std::function<void()> lost) override {
        reader_->Watch(watch, std::move(lost));
    }

    // The keymap as last uploaded (tests read what a key carries).
    const std::string& Keymap() const { return keymap_; }

private:
    struct Key {
        Keysym keysym = kNoKeysym;
        Clock::time_point lastUsed{};
        bool down = false;
    };
    struct Globals;

    VirtualKeyboard() = default;
    // The keycode carrying the keysym, binding one if needed (and noting
    // that the keymap must go out again); 0 if every key is busy.
    int KeycodeFor(Keysym keysym, Clock::time_point now, bool& keymapChanged);
    bool UploadKeymap();
    // Until keys bound by the last upload may be pressed.
    void WaitUntilSettled();
    void SendKey(int keycode, bool press);
    bool Flush();

    wl_display* display_ = nullptr;
    // The seat's news, read as it arrives; a closed connection noticed.
    std::optional<ConnectionReader> reader_;
    std::unique_ptr<Globals> globals_;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    std::vector<Key> keys_; // keys_[i] is keycode kFirstKeycode + i
    std::string keymap_;
    Clock::time_point uploaded_{};
    Clock::time_point settled_{};
    Clock::time_point start_ = Clock::now();
};

} // namespace lanmo::platform::wayland
