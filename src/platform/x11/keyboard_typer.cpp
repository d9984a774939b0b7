#include "platform/x11/keyboard_typer.h"

#include "platform/key_symbols.h"
#include "platform/x11/x11_display.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <thread>

namespace lanmo::platform::x11 {

KeyboardTyper::KeyboardTyper(Display* display, std::size_t maxSpareKeycodes) : display_(display) {
    XDisplayKeycodes(display_, &minKeycode_, &maxKeycode_);
    int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(display_, &opcode, &eventBase, &errorBase, &major, &minor) &&
        XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbMapNotify, XkbKeySymsMask,
                              XkbKeySymsMask))
        xkbEventType_ = eventBase;
    ReadKeymap();
    // Highest keycodes first: far from the keys a keyboard really has.
    for (int code = maxKeycode_; code >= minKeycode_ && spares_.size() < maxSpareKeycodes; --code) {
        const auto first = keymap_.begin() + (code - minKeycode_) * keysymsPerKeycode_;
        if (std::all_of(first, first + keysymsPerKeycode_, [](KeySym s) { return s == NoSymbol; }))
            spares_.push_back({static_cast<KeyCode>(code), NoSymbol, Clock::time_point{}});
    }
    for (const Spare& spare : spares_)
        spareCodes_.push_back(spare.code);
    ReadKeymap(); // now that the spares are known, index the layout without them
    SwitchRepeatOff();
}

KeyboardTyper::~KeyboardTyper() {
    RestoreSpareKeycodes();
    SwitchRepeatBackOn();
}

void KeyboardTyper::SwitchRepeatOff() {
    ErrorTrap trap(display_);
    XKeyboardState state{};
    XGetKeyboardControl(display_, &state);
    for (const KeyCode code : spareCodes_) {
        if (((state.auto_repeats[code / 8] >> (code % 8)) & 1) == 0)
            continue; // someone wants it so: leave it so on exit too
        XKeyboardControl control{};
        control.key = code;
        control.auto_repeat_mode = AutoRepeatModeOff;
        XChangeKeyboardControl(display_, KBKey | KBAutoRepeatMode, &control);
        repeatOff_.push_back(code);
    }
}

void KeyboardTyper::SwitchRepeatBackOn() {
    ErrorTrap trap(display_);
    for (const KeyCode code : repeatOff_) {
        XKeyboardControl control{};
        control.key = code;
        control.auto_repeat_mode = AutoRepeatModeOn;
        XChangeKeyboardControl(display_, KBKey | KBAutoRepeatMode, &control);
    }
}

void KeyboardTyper::ReadKeymap() {
    const int count = maxKeycode_ - minKeycode_ + 1;
    int perKeycode = 0;
    KeySym* map =
        XGetKeyboardMapping(display_, static_cast<KeyCode>(minKeycode_), count, &perKeycode);
    keysymsPerKeycode_ = perKeycode;
    keymapStale_ = false;
    keymap_.assign(map, map + static_cast<std::ptrdiff_t>(count) * perKeycode);
    XFree(map);

    layout_.clear();
    for (int code = minKeycode_; code <= maxKeycode_; ++code) {
        const KeySym unshifted = keymap_[(code - minKeycode_) * keysymsPerKeycode_];
        const bool spare =
            std::find(spareCodes_.begin(), spareCodes_.end(), code) != spareCodes_.end();
        if (unshifted != NoSymbol && !spare)
            layout_.try_emplace(unshifted, static_cast<KeyCode>(code));
    }
    // Believe the server: a layout switch may have cleared our keycodes, and
    // another program may borrow a free one for a while.
    for (Spare& spare : spares_) {
        const KeySym now = keymap_[(spare.code - minKeycode_) * keysymsPerKeycode_];
        spare.foreign = now != NoSymbol && now != spare.bound;
        if (now == NoSymbol || spare.foreign)
            spare.bound = NoSymbol;
    }
}

bool KeyboardTyper::OthersChangedKeymap(int ownLow, int ownHigh) {
    bool others = false;
    XEvent event;
    while (xkbEventType_ >= 0 && XCheckTypedEvent(display_, xkbEventType_, &event)) {
        const auto& notice = reinterpret_cast<const XkbEvent&>(event);
        if (notice.any.xkb_type != XkbMapNotify)
            continue;
        const int first = notice.map.first_key_sym;
        const int last = first + notice.map.num_key_syms - 1;
        others |= first < ownLow || last > ownHigh;
    }
    while (XCheckTypedEvent(display_, MappingNotify, &event)) {
        // Core notices would only pile up: XKB's tell the same.
    }
    return others;
}

void KeyboardTyper::RefreshKeymap() {
    keymapStale_ |= OthersChangedKeymap();
    if (keymapStale_ || xkbEventType_ < 0)
        ReadKeymap();
}

KeyCode KeyboardTyper::LayoutKeycode(KeySym keysym) const {
    const auto found = layout_.find(keysym);
    return found == layout_.end() ? 0 : found->second;
}

KeyCode KeyboardTyper::BoundKeycode(KeySym keysym, Clock::time_point now) {
    if (const KeyCode code = LayoutKeycode(keysym))
        return code;
    for (Spare& spare : spares_)
        if (spare.bound == keysym) {
            spare.lastUsed = now;
            return spare.code;
        }
    return 0;
}

KeyboardTyper::Spare* KeyboardTyper::LeastRecentlyUsedIdle(Clock::time_point now) {
    Spare* best = nullptr;
    for (Spare& spare : spares_)
        if (!spare.foreign && now - spare.lastUsed >= kRebindIdle &&
            (!best || spare.lastUsed < best->lastUsed))
            best = &spare;
    return best;
}

bool KeyboardTyper::WaitForIdleSpare() {
    const Spare* oldest = nullptr;
    for (const Spare& spare : spares_)
        if (!spare.foreign && (!oldest || spare.lastUsed < oldest->lastUsed))
            oldest = &spare;
    if (!oldest)
        return false;
    std::this_thread::sleep_until(oldest->lastUsed + kRebindIdle);
    return true;
}

void KeyboardTyper::Type(std::u32string_view text) {
    ErrorTrap trap(display_);
    RefreshKeymap();
    std::vector<Spare*> bindings;
    std::vector<KeyCode> presses;
    for (const char32_t codePoint : text) {
        const KeySym keysym = platform::KeysymForCodePoint(codePoint);
        if (keysym == NoSymbol)
            continue;
        KeyCode code = BoundKeycode(keysym, Clock::now());
        if (!code) {
            Spare* spare = LeastRecentlyUsedIdle(Clock::now());
            if (!spare) {
                // More new characters than idle keycodes: type what is bound,
                // then wait until a keycode may be rebound.
                Send(bindings, presses);
                presses.clear();
                if (WaitForIdleSpare())
                    spare = LeastRecentlyUsedIdle(Clock::now());
            }
            if (!spare)
                continue; // no spare keycode on this server at all
            spare->bound = keysym;
            spare->lastUsed = Clock::now(); // reserved for this text
            bindings.push_back(spare);
            code = spare->code;
        }
        presses.push_back(code);
    }
    Send(bindings, presses);
}

void KeyboardTyper::BindAhead(std::u32string_view likely, std::size_t keepIdle) {
    ErrorTrap trap(display_);
    OthersChangedKeymap(); // what they tell is in the map read now
    ReadKeymap();          // no reply came just before: ask
    const auto now = Clock::now();
    std::size_t idle = 0;
    for (const Spare& spare : spares_)
        idle += !spare.foreign && now - spare.lastUsed >= kRebindIdle;
    std::vector<Spare*> bindings;
    for (const char32_t codePoint : likely) {
        if (idle <= keepIdle)
            break;
        const KeySym keysym = platform::KeysymForCodePoint(codePoint);
        if (keysym == NoSymbol || LayoutKeycode(keysym) ||
            std::any_of(spares_.begin(), spares_.end(),
                        [keysym](const Spare& s) { return s.bound == keysym; }))
            continue;
        Spare* spare = LeastRecentlyUsedIdle(now);
        if (!spare)
            break;
        spare->bound = keysym;
        spare->lastUsed = now; // reserved: not rebound before it can be used
        bindings.push_back(spare);
        --idle;
    }
    Bind(bindings);
}

void KeyboardTyper::Bind(std::vector<Spare*>& bindings) {
    if (bindings.empty())
        return;
    // One request over the span of keycodes that change: every client
    // reloads its keymap once per request, and some (xterm) take long to.
    int low = maxKeycode_, high = minKeycode_;
    for (Spare* spare : bindings) {
        auto* keysyms = &keymap_[std::size_t(spare->code - minKeycode_) * keysymsPerKeycode_];
        std::fill(keysyms, keysyms + keysymsPerKeycode_, NoSymbol);
        // Same keysym on both shift levels: Shift or Caps Lock cannot
        // change what the key types.
        keysyms[0] = spare->bound;
        if (keysymsPerKeycode_ > 1)
            keysyms[1] = spare->bound;
        low = std::min<int>(low, spare->code);
        high = std::max<int>(high, spare->code);
    }
    // Keycodes in between keep what the server told us a moment ago.
    XChangeKeyboardMapping(display_, low, keysymsPerKeycode_,
                           &keymap_[std::size_t(low - minKeycode_) * keysymsPerKeycode_],
                           high - low + 1);
    XSync(display_, False);
    keymapStale_ |= OthersChangedKeymap(low, high); // the notice of our own change is in by now
    const auto now = Clock::now();
    for (Spare* spare : bindings)
        spare->boundAt = now;
    bindings.clear();
}

void KeyboardTyper::WaitUntilSettled(KeyCode code) {
    for (const Spare& spare : spares_) {
        if (spare.code != code)
            continue;
        const auto settled = spare.boundAt + kSettle;
        if (Clock::now() < settled) {
            XFlush(display_); // the keys before it go out meanwhile
            std::this_thread::sleep_until(settled);
        }
        return;
    }
}

void KeyboardTyper::Send(std::vector<Spare*>& bindings, const std::vector<KeyCode>& presses) {
    Bind(bindings);
    for (const KeyCode code : presses) {
        WaitUntilSettled(code);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
    }
    XFlush(display_);
    const auto now = Clock::now();
    for (Spare& spare : spares_)
        if (std::find(presses.begin(), presses.end(), spare.code) != presses.end())
            spare.lastUsed = now;
}

bool KeyboardTyper::PressLayoutKey(KeySym keysym, bool press) {
    ErrorTrap trap(display_);
    RefreshKeymap();
    const KeyCode code = LayoutKeycode(keysym);
    if (!code)
        return false;
    XTestFakeKeyEvent(display_, code, press ? True : False, CurrentTime);
    XFlush(display_);
    return true;
}

void KeyboardTyper::RestoreSpareKeycodes() {
    auto lastUse = Clock::time_point{};
    for (const Spare& spare : spares_)
        if (spare.bound != NoSymbol)
            lastUse = std::max(lastUse, spare.lastUsed);
    if (lastUse == Clock::time_point{})
        return;
    std::this_thread::sleep_until(lastUse + kRebindIdle); // let the target read the last keys
    ErrorTrap trap(display_);
    std::vector<KeySym> none(static_cast<std::size_t>(keysymsPerKeycode_), NoSymbol);
    for (Spare& spare : spares_) {
        if (spare.bound == NoSymbol || spare.foreign)
            continue;
        XChangeKeyboardMapping(display_, spare.code, keysymsPerKeycode_, none.data(), 1);
        spare.bound = NoSymbol;
    }
    XSync(display_, False);
}

} // namespace lanmo::platform::x11
