#include "platform/x11/keyboard_typer.h"

#include "platform/key_symbols.h"
#include "platform/x11/x11_display.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <thread>

namespace lanmo::platform::x11 {

KeyboardTyper::KeyboardTyper(Display* display, std::size_t maxSpareKeycodes)
    : display_(display), maxSpares_(maxSpareKeycodes), record_(display) {
    XDisplayKeycodes(display_, &minKeycode_, &maxKeycode_);
    // What a killed typer left bound is free again before the spares are
    // chosen (and before notices are selected: that change is no news).
    record_.RecoverFromDeadOwners();
    int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    // A new keyboard map as a whole (setxkbmap) comes as a new keyboard.
    if (XkbQueryExtension(display_, &opcode, &eventBase, &errorBase, &major, &minor) &&
        XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbMapNotify, XkbKeySymsMask,
                              XkbKeySymsMask) &&
        XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbNewKeyboardNotify, XkbNKN_KeycodesMask,
                              XkbNKN_KeycodesMask))
        xkbEventType_ = eventBase;
    ReadKeymap(true);
}

KeyboardTyper::~KeyboardTyper() {
    RestoreSpareKeycodes();
    SwitchRepeatBackOn(repeatOff_); // record_ then takes our entries away
}

std::vector<std::pair<KeyCode, KeySym>> KeyboardTyper::BoundSpares() const {
    std::vector<std::pair<KeyCode, KeySym>> bound;
    for (const Spare& spare : spares_)
        if (spare.bound != NoSymbol)
            bound.emplace_back(spare.code, spare.bound);
    return bound;
}

void KeyboardTyper::SwitchRepeatOff(bool again) {
    ErrorTrap trap(display_);
    XKeyboardState state{};
    XGetKeyboardControl(display_, &state);
    for (const KeyCode code : spareCodes_) {
        const bool repeats = (state.auto_repeats[code / 8] >> (code % 8)) & 1;
        if (!repeats && !again)
            continue; // someone wants it so (or we did): leave it so on exit too
        XKeyboardControl control{};
        control.key = code;
        control.auto_repeat_mode = AutoRepeatModeOff;
        XChangeKeyboardControl(display_, KBKey | KBAutoRepeatMode, &control);
        // A new layout may have switched it on again: it is in the list still.
        if (repeats && std::find(repeatOff_.begin(), repeatOff_.end(), code) == repeatOff_.end())
            repeatOff_.push_back(code);
    }
}

void KeyboardTyper::SwitchRepeatBackOn(const std::vector<KeyCode>& codes) {
    ErrorTrap trap(display_);
    for (const KeyCode code : codes) {
        XKeyboardControl control{};
        control.key = code;
        control.auto_repeat_mode = AutoRepeatModeOn;
        XChangeKeyboardControl(display_, KBKey | KBAutoRepeatMode, &control);
    }
}

KeySym KeyboardTyper::KeysymOn(int code) const {
    const auto first = keymap_.begin() + std::ptrdiff_t(code - minKeycode_) * keysymsPerKeycode_;
    KeySym found = NoSymbol;
    for (auto keysym = first; keysym != first + keysymsPerKeycode_; ++keysym) {
        if (*keysym == NoSymbol || *keysym == found)
            continue;
        if (found != NoSymbol)
            return kMixed;
        found = *keysym;
    }
    return found;
}

bool KeyboardTyper::ChooseSpares() {
    std::vector<KeyCode> taken;
    std::erase_if(spares_, [&](Spare& spare) {
        const KeySym now = KeysymOn(spare.code);
        if (now == NoSymbol) {
            spare.bound = NoSymbol; // a layout switch may have cleared it
            return false;
        }
        if (now == spare.bound)
            return false;
        taken.push_back(spare.code);
        return true;
    });
    bool added = false;
    // Highest keycodes first: far from the keys a keyboard really has.
    for (int code = maxKeycode_; code >= minKeycode_ && spares_.size() < maxSpares_; --code) {
        if (KeysymOn(code) != NoSymbol ||
            std::any_of(spares_.begin(), spares_.end(),
                        [code](const Spare& s) { return s.code == code; }))
            continue;
        spares_.push_back({static_cast<KeyCode>(code), NoSymbol, Clock::time_point{}});
        added = true;
    }
    // Taken keycodes are the new holder's: their auto-repeat is as it was.
    std::vector<KeyCode> repeatBack;
    for (const KeyCode code : taken)
        if (std::erase(repeatOff_, code) > 0)
            repeatBack.push_back(code);
    SwitchRepeatBackOn(repeatBack);
    spareCodes_.clear();
    for (const Spare& spare : spares_)
        spareCodes_.push_back(spare.code);
    return added || !taken.empty();
}

void KeyboardTyper::WriteRecord() {
    std::vector<KeymapRecord::Entry> entries;
    for (const Spare& spare : spares_) {
        const bool repeatOff =
            std::find(repeatOff_.begin(), repeatOff_.end(), spare.code) != repeatOff_.end();
        if (spare.bound != NoSymbol || repeatOff)
            entries.push_back({spare.code, spare.bound, repeatOff});
    }
    record_.Write(std::move(entries));
}

void KeyboardTyper::ReadKeymap(bool othersChanged) {
    const int count = maxKeycode_ - minKeycode_ + 1;
    int perKeycode = 0;
    KeySym* map =
        XGetKeyboardMapping(display_, static_cast<KeyCode>(minKeycode_), count, &perKeycode);
    keysymsPerKeycode_ = perKeycode;
    keymapStale_ = false;
    keymap_.assign(map, map + static_cast<std::ptrdiff_t>(count) * perKeycode);
    XFree(map);

    // Believe the server: a layout switch may have cleared our keycodes or
    // given them keys, and another program may borrow a free one for a while.
    // A new layout switches auto-repeat back on for the keys it changes, and
    // for others at their next change unless told again.
    if (ChooseSpares() || othersChanged)
        SwitchRepeatOff(othersChanged);
    WriteRecord();

    layout_.clear();
    for (int code = minKeycode_; code <= maxKeycode_; ++code) {
        const KeySym unshifted = keymap_[(code - minKeycode_) * keysymsPerKeycode_];
        const bool spare =
            std::find(spareCodes_.begin(), spareCodes_.end(), code) != spareCodes_.end();
        if (unshifted != NoSymbol && !spare)
            layout_.try_emplace(unshifted, static_cast<KeyCode>(code));
    }
}

bool KeyboardTyper::OthersChangedKeymap(int ownLow, int ownHigh) {
    bool others = false;
    XEvent event;
    while (xkbEventType_ >= 0 && XCheckTypedEvent(display_, xkbEventType_, &event)) {
        const auto& notice = reinterpret_cast<const XkbEvent&>(event);
        if (notice.any.xkb_type == XkbNewKeyboardNotify)
            others = true;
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
        ReadKeymap(keymapStale_);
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
        if (now - spare.lastUsed >= kRebindIdle && (!best || spare.lastUsed < best->lastUsed))
            best = &spare;
    return best;
}

bool KeyboardTyper::WaitForIdleSpare() {
    const Spare* oldest = nullptr;
    for (const Spare& spare : spares_)
        if (!oldest || spare.lastUsed < oldest->lastUsed)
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
            if (!spare) {
                ++notTyped_; // no spare keycode on this server at all
                continue;
            }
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
    // No reply came just before: ask. What the notices tell is in this map.
    ReadKeymap(OthersChangedKeymap());
    const auto now = Clock::now();
    std::size_t idle = 0;
    for (const Spare& spare : spares_)
        idle += now - spare.lastUsed >= kRebindIdle;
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
    WriteRecord(); // before the map: a crash in between leaves nothing unrecorded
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
    XSync(display_, False); // the notices of changes until now are in
    RefreshKeymap();        // a keycode someone else has rebound stays theirs
    std::vector<KeySym> none(static_cast<std::size_t>(keysymsPerKeycode_), NoSymbol);
    for (Spare& spare : spares_) {
        if (spare.bound == NoSymbol)
            continue;
        XChangeKeyboardMapping(display_, spare.code, keysymsPerKeycode_, none.data(), 1);
        spare.bound = NoSymbol;
    }
    XSync(display_, False);
    WriteRecord(); // after the map: a crash in between leaves an entry too many, never too few
}

} // namespace lanmo::platform::x11
