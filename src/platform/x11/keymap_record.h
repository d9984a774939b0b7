#pragma once

// What a typer has done to spare keycodes, kept on the root window so that
// it outlives the process. A panel that is killed or crashes cannot put its
// keycodes back; the next typer on the same display reads the record, finds
// the owner gone and undoes exactly what is still as that owner left it.
// A keycode someone has rebound since, or that a live typer holds now, is
// left alone.
//
// The owner is an unmapped window of the typer's connection: the X server
// destroys it when the connection ends, however the process ends. It carries
// a random token, also in every entry, so that a window id the server hands
// out again is never taken for the old owner. The root property holds the
// entries of every typer on the display (a second start has one for a
// moment): it is read and rewritten under a server grab.

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

namespace lanmo::platform::x11 {

class KeymapRecord {
public:
    struct Entry {
        KeyCode code = 0;
        KeySym keysym = NoSymbol; // ours on the keycode, or NoSymbol
        bool repeatOff = false;   // its auto-repeat was switched off by us
        bool operator==(const Entry&) const = default;
    };

    explicit KeymapRecord(Display* display);
    ~KeymapRecord(); // our entries leave the record
    KeymapRecord(const KeymapRecord&) = delete;
    KeymapRecord& operator=(const KeymapRecord&) = delete;

    // Unbinds the keycodes that owners no longer alive left bound (where they
    // still carry only the keysym recorded), switches their auto-repeat back
    // on, and drops those owners' entries. Returns the keycodes unbound.
    std::vector<KeyCode> RecoverFromDeadOwners();

    // Our entries from now on. Asks the server only when they changed; call
    // before the keyboard map changes, so that a crash in between leaves the
    // record ahead of the map, never behind.
    void Write(std::vector<Entry> entries);

    // The name of the root window's property (tests look at it).
    static constexpr char kPropertyName[] = "_LANMO_SPARE_KEYCODES";

private:
    struct Owned {
        unsigned long owner = 0;
        unsigned long token = 0;
        Entry entry;
    };
    std::vector<Owned> Read();
    void Replace(const std::vector<Owned>& all);
    bool Alive(unsigned long owner, unsigned long token);

    Display* display_;
    Window root_;
    Atom property_;
    Atom ownerProperty_;
    Window owner_;
    std::uint32_t token_;
    std::vector<Entry> written_;
};

} // namespace lanmo::platform::x11
