#include "platform/x11/keymap_record.h"

#include "platform/x11/window_tree.h"
#include "platform/x11/x11_display.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <utility>

namespace lanmo::platform::x11 {

namespace {

// Each entry on the root window: owner window, token, keycode, keysym, flags.
constexpr std::size_t kEntryItems = 5;
constexpr long kRepeatOff = 1;

// Xlib hands format 32 out as longs, sign-extended.
unsigned long Card32(unsigned long value) {
    return value & 0xFFFFFFFFul;
}

class ServerGrab {
public:
    explicit ServerGrab(Display* display) : display_(display) { XGrabServer(display_); }
    ~ServerGrab() {
        XUngrabServer(display_);
        XFlush(display_);
    }
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    Display* display_;
};

// Whether the keysyms of one keycode are the given keysym and nothing else,
// as a typer binds it.
bool CarriesOnly(const KeySym* row, int perKeycode, KeySym keysym) {
    bool carries = false;
    for (int i = 0; i < perKeycode; ++i) {
        if (row[i] != NoSymbol && row[i] != keysym)
            return false;
        carries |= row[i] == keysym;
    }
    return carries;
}

} // namespace

KeymapRecord::KeymapRecord(Display* display)
    : display_(display), root_(DefaultRootWindow(display)),
      property_(XInternAtom(display, kPropertyName, False)),
      ownerProperty_(XInternAtom(display, "_LANMO_SPARE_KEYCODES_OWNER", False)),
      owner_(XCreateWindow(display, root_, -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                           CopyFromParent, 0, nullptr)) {
    std::random_device random;
    do
        token_ = static_cast<std::uint32_t>(random());
    while (token_ == 0);
    const long token = token_; // Xlib takes format 32 as longs
    XChangeProperty(display_, owner_, ownerProperty_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&token), 1);
}

KeymapRecord::~KeymapRecord() {
    Write({});
    XDestroyWindow(display_, owner_);
    XFlush(display_);
}

std::vector<KeymapRecord::Owned> KeymapRecord::Read() {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Owned> all;
    if (XGetWindowProperty(display_, root_, property_, 0, 1L << 20, False, XA_CARDINAL, &type,
                           &format, &items, &after, &data) == Success &&
        data && type == XA_CARDINAL && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        for (std::size_t i = 0; i + kEntryItems <= items; i += kEntryItems) {
            Owned owned{Card32(values[i]), Card32(values[i + 1]), {}};
            owned.entry.code = static_cast<KeyCode>(values[i + 2]);
            owned.entry.keysym = Card32(values[i + 3]);
            owned.entry.repeatOff = (values[i + 4] & kRepeatOff) != 0;
            all.push_back(owned);
        }
    }
    if (data)
        XFree(data);
    return all;
}

void KeymapRecord::Replace(const std::vector<Owned>& all) {
    if (all.empty()) {
        XDeleteProperty(display_, root_, property_);
        return;
    }
    std::vector<long> values;
    for (const Owned& owned : all) {
        values.push_back(static_cast<long>(owned.owner));
        values.push_back(static_cast<long>(owned.token));
        values.push_back(owned.entry.code);
        values.push_back(static_cast<long>(owned.entry.keysym));
        values.push_back(owned.entry.repeatOff ? kRepeatOff : 0);
    }
    XChangeProperty(display_, root_, property_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

bool KeymapRecord::Alive(unsigned long owner, unsigned long token) {
    // Gone, or an id handed out again to a window without our token.
    const auto value =
        ReadProperty32(display_, static_cast<Window>(owner), ownerProperty_, XA_CARDINAL);
    return value && Card32(*value) == token;
}

std::vector<KeyCode> KeymapRecord::RecoverFromDeadOwners() {
    ErrorTrap trap(display_);
    ServerGrab grab(display_);
    const std::vector<Owned> all = Read();
    std::map<std::pair<unsigned long, unsigned long>, bool> alive;
    std::vector<Owned> kept;
    std::vector<Entry> dead;
    std::set<KeyCode> bound, spare; // by typers still running, spare: among their keycodes
    for (const Owned& owned : all) {
        const auto owner = std::make_pair(owned.owner, owned.token);
        if (!alive.contains(owner))
            alive[owner] = Alive(owned.owner, owned.token);
        if (alive[owner]) {
            kept.push_back(owned);
            spare.insert(owned.entry.code);
            if (owned.entry.keysym != NoSymbol)
                bound.insert(owned.entry.code);
        } else {
            dead.push_back(owned.entry);
        }
    }
    std::vector<KeyCode> unbound;
    if (dead.empty())
        return unbound;

    int minKeycode = 0, maxKeycode = 0, perKeycode = 0;
    XDisplayKeycodes(display_, &minKeycode, &maxKeycode);
    KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(minKeycode),
                                      maxKeycode - minKeycode + 1, &perKeycode);
    if (!map)
        return unbound;
    int low = maxKeycode + 1, high = minKeycode - 1;
    for (const Entry& entry : dead) {
        if (entry.code < minKeycode || entry.code > maxKeycode)
            continue;
        KeySym* row = map + std::ptrdiff_t(entry.code - minKeycode) * perKeycode;
        if (entry.keysym != NoSymbol && !bound.contains(entry.code) &&
            CarriesOnly(row, perKeycode, entry.keysym)) {
            std::fill(row, row + perKeycode, NoSymbol);
            low = std::min<int>(low, entry.code);
            high = std::max<int>(high, entry.code);
            unbound.push_back(entry.code);
        }
        if (entry.repeatOff && !spare.contains(entry.code)) { // else a live typer wants it off
            XKeyboardControl control{};
            control.key = entry.code;
            control.auto_repeat_mode = AutoRepeatModeOn;
            XChangeKeyboardControl(display_, KBKey | KBAutoRepeatMode, &control);
        }
    }
    // One request: every client reloads its keymap once per change.
    if (!unbound.empty())
        XChangeKeyboardMapping(display_, low, perKeycode,
                               map + std::ptrdiff_t(low - minKeycode) * perKeycode, high - low + 1);
    XFree(map);
    Replace(kept);
    return unbound;
}

void KeymapRecord::Write(std::vector<Entry> entries) {
    if (entries == written_)
        return;
    ErrorTrap trap(display_);
    ServerGrab grab(display_);
    std::vector<Owned> all = Read();
    std::erase_if(all, [this](const Owned& o) { return o.owner == owner_ && o.token == token_; });
    for (const Entry& entry : entries)
        all.push_back({owner_, token_, entry});
    Replace(all);
    written_ = std::move(entries);
}

} // namespace lanmo::platform::x11
