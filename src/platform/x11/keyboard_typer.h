#pragma once

// Types Unicode text into whatever holds the X input focus with XTEST key
// events, without synthetic (XSendEvent) events that many programs reject.
//
// A character whose keysym is on a key of the current layout (unshifted) is
// typed with that key. Any other character needs a key that carries its
// keysym: keycodes without any keysym ("spare" keycodes) are bound to it and
// left bound, so a later use costs nothing. Binding and restoring a
// keycode around every press races the target's keymap reload and loses or
// swaps characters, so: all bindings of one text are made first, then one
// XSync, then the press/release pairs; a bound keycode is only rebound (least
// recently used first) once it has been idle for kRebindIdle; nothing is
// unbound while typing; the spare keycodes are restored when the typer goes
// away (and on SIGTERM, see SigtermKeymapRestore). What is bound is also
// recorded on the root window (KeymapRecord): a typer that starts undoes
// what a killed one left bound, before it looks for spare keycodes.
//
// Our own copy of the keyboard map is kept (Xlib's cached lookup,
// XKeysymToKeycode, lags our own changes) and read again when the server
// tells of a change that was not ours (XKB's map notice, selected for that):
// a layout switch, xdotool. A notice is as fresh as the last reply from the
// server, so Type and PressLayoutKey are called right after one (the window
// questions of the send). The spare keycodes are chosen again from every map
// read: one that another program has given a keysym is let go, and keycodes
// a new layout left free are taken up.
//
// Some programs (Chromium and everything built on it) read a key press with
// the key's old meaning for a few milliseconds after it was rebound: a
// keycode bound less than kSettle ago is pressed only once that time has
// passed. To keep that wait off the common path, characters likely to be
// typed next (the candidates on show, the one the pointer rests on) can be
// bound ahead with BindAhead.
//
// The spare keycodes do not auto-repeat while the typer lives: a server
// stalled between our press and its release (a loaded machine) would
// otherwise repeat the character until the release came.

#include "platform/x11/keymap_record.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lanmo::platform::x11 {

class KeyboardTyper {
public:
    using Clock = std::chrono::steady_clock;
    // Many programs look a key's meaning up when they handle its press, which
    // on a busy machine comes hundreds of milliseconds after it was sent.
    static constexpr std::chrono::milliseconds kRebindIdle{1000};
    static constexpr std::chrono::milliseconds kSettle{25};
    // Idle keycodes BindAhead leaves for characters not foreseen: the
    // candidates on show leave a few, the one the pointer rests on only one.
    static constexpr std::size_t kKeptForUnforeseen = 4;
    static constexpr std::size_t kKeptForPointedAt = 1;

    // maxSpareKeycodes limits the keycodes used (tests force rebinds with it).
    KeyboardTyper(Display* display, std::size_t maxSpareKeycodes);
    ~KeyboardTyper();
    KeyboardTyper(const KeyboardTyper&) = delete;
    KeyboardTyper& operator=(const KeyboardTyper&) = delete;

    // Code points; characters without a keysym (most controls) are skipped,
    // and so are those for which no keycode can be had (see NotTyped).
    void Type(std::u32string_view text);
    // Characters so far that Type could not type: no key of the layout
    // carries them and no spare keycode is left to bind them to.
    std::size_t NotTyped() const { return notTyped_; }
    // Binds idle spare keycodes to characters that may be typed soon, in
    // order, leaving keepIdle idle ones; presses nothing.
    void BindAhead(std::u32string_view likely, std::size_t keepIdle);
    // Press and release the layout key carrying the keysym; false if none does.
    bool PressLayoutKey(KeySym keysym, bool press);
    KeyCode LayoutKeycode(KeySym keysym) const;

    // The keycodes ours to bind now; they change with the keyboard map.
    const std::vector<KeyCode>& SpareKeycodes() const { return spareCodes_; }
    // The spare keycodes that carry a keysym of ours, with it.
    std::vector<std::pair<KeyCode, KeySym>> BoundSpares() const;
    // Spare keycodes whose auto-repeat was on and is off while they are ours.
    const std::vector<KeyCode>& RepeatSwitchedOff() const { return repeatOff_; }
    int KeysymsPerKeycode() const { return keysymsPerKeycode_; }
    // Puts every spare keycode back to no keysym (waits for the last use to
    // be kRebindIdle old first).
    void RestoreSpareKeycodes();

private:
    struct Spare {
        KeyCode code;
        KeySym bound; // our keysym on it, or NoSymbol
        Clock::time_point lastUsed;
        Clock::time_point boundAt{}; // when our keysym was put on it
    };

    // Reads the keyboard map and chooses the spare keycodes by it;
    // othersChanged: someone else changed the map since the last read.
    void ReadKeymap(bool othersChanged);
    // Lets go of spare keycodes another program has given keysyms (xdotool
    // does for a moment, a layout switch for good) and takes up free ones.
    // True if the set changed.
    bool ChooseSpares();
    // The keysym the keycode carries on every level that has one, NoSymbol
    // for none, kMixed for several.
    static constexpr KeySym kMixed = ~KeySym{0};
    KeySym KeysymOn(int code) const;
    void WriteRecord();
    // Reads the keyboard map again if another program changed it since.
    void RefreshKeymap();
    // Takes the server's notices of keymap changes; true if any was not ours
    // (ours: within the keycodes from ownLow to ownHigh, just written).
    bool OthersChangedKeymap(int ownLow = 0, int ownHigh = -1);
    KeyCode BoundKeycode(KeySym keysym, Clock::time_point now);
    Spare* LeastRecentlyUsedIdle(Clock::time_point now);
    bool WaitForIdleSpare();
    void Bind(std::vector<Spare*>& bindings);
    void Send(std::vector<Spare*>& bindings, const std::vector<KeyCode>& presses);
    void WaitUntilSettled(KeyCode code);
    // Switches auto-repeat off on the spare keycodes that have it on; again:
    // on all of them, that a new keyboard map keeps it off at their next
    // change.
    void SwitchRepeatOff(bool again);
    void SwitchRepeatBackOn(const std::vector<KeyCode>& codes);

    Display* display_;
    std::size_t maxSpares_;
    KeymapRecord record_;
    int minKeycode_ = 0;
    int maxKeycode_ = 0;
    int keysymsPerKeycode_ = 0;
    std::vector<KeySym> keymap_;                 // keysymsPerKeycode_ per keycode from minKeycode_
    std::unordered_map<KeySym, KeyCode> layout_; // unshifted keysyms of non-spare keys
    std::vector<Spare> spares_;
    std::vector<KeyCode> spareCodes_;
    std::vector<KeyCode> repeatOff_;
    int xkbEventType_ = -1; // -1: no XKB, the map is read before every text
    bool keymapStale_ = false;
    std::size_t notTyped_ = 0;
};

} // namespace lanmo::platform::x11
