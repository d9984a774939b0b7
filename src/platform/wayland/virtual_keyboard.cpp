#include "platform/wayland/virtual_keyboard.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace lanmo::platform::wayland {

namespace {

// XKB keycodes; the protocol carries them less 8 (evdev's numbering).
constexpr int kFirstKeycode = 9;
constexpr int kLastKeycode = 255;

std::string KeyName(int keycode) {
    return "<I" + std::to_string(keycode) + ">";
}

} // namespace

struct VirtualKeyboard::Globals {
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    zwp_virtual_keyboard_manager_v1* manager = nullptr;

    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t) {
        auto* globals = static_cast<Globals*>(data);
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
            globals->seat =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0 &&
                 !globals->manager)
            globals->manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
                wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
    static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
};

std::unique_ptr<VirtualKeyboard> VirtualKeyboard::Connect(const std::string& display) {
    wl_display* connection = wl_display_connect(display.empty() ? nullptr : display.c_str());
    if (!connection)
        return nullptr;
    std::unique_ptr<VirtualKeyboard> keyboard(new VirtualKeyboard);
    keyboard->display_ = connection;
    keyboard->reader_.emplace(connection);
    keyboard->globals_ = std::make_unique<Globals>();
    Globals& globals = *keyboard->globals_;
    static const wl_registry_listener listener{&Globals::Global, &Globals::GlobalRemove};
    globals.registry = wl_display_get_registry(connection);
    wl_registry_add_listener(globals.registry, &listener, &globals);
    if (wl_display_roundtrip(connection) < 0 || !globals.seat || !globals.manager)
        return nullptr;
    keyboard->keyboard_ =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.manager, globals.seat);
    keyboard->keys_.resize(kLastKeycode - kFirstKeycode + 1);
    // A compositor that does not trust us says so as an error here.
    if (!keyboard->UploadKeymap() || wl_display_roundtrip(connection) < 0)
        return nullptr;
    return keyboard;
}

VirtualKeyboard::~VirtualKeyboard() {
    if (keyboard_)
        zwp_virtual_keyboard_v1_destroy(keyboard_);
    if (globals_) {
        if (globals_->manager)
            zwp_virtual_keyboard_manager_v1_destroy(globals_->manager);
        if (globals_->seat)
            wl_seat_destroy(globals_->seat);
        if (globals_->registry)
            wl_registry_destroy(globals_->registry);
    }
    if (display_) {
        wl_display_flush(display_);
        wl_display_disconnect(display_);
    }
}

int VirtualKeyboard::KeycodeFor(Keysym keysym, Clock::time_point now, bool& keymapChanged) {
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i].keysym == keysym) {
            keys_[i].lastUsed = now;
            return kFirstKeycode + static_cast<int>(i);
        }
    Key* idle = nullptr;
    for (Key& key : keys_)
        if (!key.down && now - key.lastUsed >= kRebindIdle &&
            (!idle || key.lastUsed < idle->lastUsed))
            idle = &key;
    if (!idle)
        return 0;
    idle->keysym = keysym;
    idle->lastUsed = now; // reserved for this text
    keymapChanged = true;
    return kFirstKeycode + static_cast<int>(idle - keys_.data());
}

bool VirtualKeyboard::UploadKeymap() {
    std::string keymap = "xkb_keymap {\nxkb_keycodes \"lanmo\" {\nminimum = 8;\nmaximum = " +
                         std::to_string(kLastKeycode) + ";\n";
    for (int code = kFirstKeycode; code <= kLastKeycode; ++code)
        keymap += KeyName(code) + " = " + std::to_string(code) + ";\n";
    keymap += "};\n"
              "xkb_types \"lanmo\" { include \"complete\" };\n"
              "xkb_compatibility \"lanmo\" { include \"complete\" };\n"
              "xkb_symbols \"lanmo\" {\n";
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i].keysym == kNoKeysym)
            continue;
        char name[64];
        if (xkb_keysym_get_name(keys_[i].keysym, name, sizeof name) <= 0)
            continue;
        keymap +=
            "key " + KeyName(kFirstKeycode + static_cast<int>(i)) + " { [ " + name + " ] };\n";
    }
    keymap += "};\n};\n";

    // The compositor maps the keymap from a file, with its terminating NUL.
    const int fd = memfd_create("lanmo-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    const std::size_t size = keymap.size() + 1;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, keymap.c_str() + written, size - written);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<std::uint32_t>(size));
    ::close(fd);
    zwp_virtual_keyboard_v1_modifiers(keyboard_, 0, 0, 0, 0);
    uploaded_ = Clock::now();
    if (keymap != keymap_)
        settled_ = uploaded_ + kSettle;
    keymap_ = std::move(keymap);
    return Flush();
}

void VirtualKeyboard::WaitUntilSettled() {
    if (Clock::now() < settled_)
        std::this_thread::sleep_until(settled_);
}

void VirtualKeyboard::SendKey(int keycode, bool press) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_);
    zwp_virtual_keyboard_v1_key(
        keyboard_, static_cast<std::uint32_t>(ms.count()), static_cast<std::uint32_t>(keycode - 8),
        press ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
}

bool VirtualKeyboard::Flush() {
    return reader_->Flush();
}

bool VirtualKeyboard::Type(std::u32string_view text) {
    if (!reader_->ReadArrived())
        return false;
    std::vector<int> presses;
    bool keymapChanged = Clock::now() - uploaded_ > kKeymapTrusted;
    const auto send = [&] {
        if (std::exchange(keymapChanged, false) && !UploadKeymap())
            return false;
        if (!presses.empty())
            WaitUntilSettled();
        for (const int code : presses) {
            SendKey(code, true);
            SendKey(code, false);
        }
        const auto now = Clock::now();
        for (const int code : presses)
            keys_[static_cast<std::size_t>(code - kFirstKeycode)].lastUsed = now;
        presses.clear();
        return Flush();
    };
    for (const char32_t codePoint : text) {
        const Keysym keysym = KeysymForCodePoint(codePoint);
        if (keysym == kNoKeysym)
            continue;
        int code = KeycodeFor(keysym, Clock::now(), keymapChanged);
        if (!code) {
            // More new characters than idle keys: type what is bound, then
            // wait until the key used longest ago may be rebound.
            if (!send())
                return false;
            const auto oldest =
                std::min_element(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
                    return a.lastUsed < b.lastUsed;
                });
            std::this_thread::sleep_until(oldest->lastUsed + kRebindIdle);
            code = KeycodeFor(keysym, Clock::now(), keymapChanged);
            if (!code)
                continue;
        }
        presses.push_back(code);
    }
    return send();
}

bool VirtualKeyboard::PressKey(Keysym keysym, bool press) {
    if (!reader_->ReadArrived() || keysym == kNoKeysym)
        return false;
    if (!press) {
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i].keysym == keysym && keys_[i].down) {
                SendKey(kFirstKeycode + static_cast<int>(i), false);
                keys_[i].down = false;
                keys_[i].lastUsed = Clock::now();
                return Flush();
            }
        return false;
    }
    bool keymapChanged = Clock::now() - uploaded_ > kKeymapTrusted;
    const int code = KeycodeFor(keysym, Clock::now(), keymapChanged);
    if (!code || (keymapChanged && !UploadKeymap()))
        return false;
    WaitUntilSettled();
    keys_[static_cast<std::size_t>(code - kFirstKeycode)].down = true;
    SendKey(code, true);
    return Flush();
}

void VirtualKeyboard::BindAhead(std::u32string_view likely) {
    if (reader_->Gone())
        return;
    const auto now = Clock::now();
    std::size_t idle = 0;
    for (const Key& key : keys_)
        idle += !key.down && now - key.lastUsed >= kRebindIdle;
    bool keymapChanged = false;
    for (const char32_t codePoint : likely) {
        const Keysym keysym = KeysymForCodePoint(codePoint);
        if (idle <= kKeptForUnforeseen)
            break;
        if (keysym == kNoKeysym || std::any_of(keys_.begin(), keys_.end(), [keysym](const Key& k) {
                return k.keysym == keysym;
            }))
            continue;
        if (KeycodeFor(keysym, now, keymapChanged))
            --idle;
    }
    if (keymapChanged)
        UploadKeymap();
}

} // namespace lanmo::platform::wayland
