#pragma once

// Puts the spare keycodes that carry our keysyms back to "no keysym" (and
// the auto-repeat the typer switched off back on) when the process gets
// SIGTERM, so that a killed panel leaves the session's keyboard as it found
// it. A keycode another program has bound since (for a moment, as xdotool
// does, or for good) is left alone, as on an ordinary quit: the handler
// reads the keyboard map under a server grab and unbinds only the keycodes
// that still carry just our keysym.
//
// Xlib may not be called from a signal handler, so the requests are encoded
// beforehand and written, with write(2) alone, on a second connection kept
// idle for this purpose; the handler waits (at most a second for each
// answer) for the server. The previous SIGTERM disposition runs afterwards
// (by default the process ends).

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lanmo::platform::x11 {

class SigtermKeymapRestore {
public:
    // A keycode and the keysym we put on it.
    using Bound = std::pair<KeyCode, KeySym>;

    // Installs the handler unless another restore is installed already.
    SigtermKeymapRestore(const std::string& displayName, const std::vector<Bound>& bound,
                         const std::vector<KeyCode>& repeating);
    ~SigtermKeymapRestore();
    SigtermKeymapRestore(const SigtermKeymapRestore&) = delete;
    SigtermKeymapRestore& operator=(const SigtermKeymapRestore&) = delete;

    bool Installed() const { return installed_; }
    // What we have bound changed: restore this.
    void Update(const std::vector<Bound>& bound, const std::vector<KeyCode>& repeating);
    // Reads away the events the server sends to every client (one per
    // keymap change), so that they do not pile up on the idle connection.
    void Drain();

    // The requests the handler writes, encoded (in the connection's byte
    // order); the keyboard map's reply is read in between.
    struct Plan {
        std::vector<Bound> bound;          // sorted by keycode
        std::vector<unsigned char> query;  // grab, then the map of bound's span
        std::vector<unsigned char> finish; // auto-repeat on, ungrab, a round trip
    };

private:
    Display* display_ = nullptr;
    // Every plan made: the handler may still read an old one.
    std::vector<std::unique_ptr<const Plan>> plans_;
    std::vector<Bound> bound_;
    std::vector<KeyCode> repeating_;
    bool installed_ = false;
};

} // namespace lanmo::platform::x11
