#pragma once

// Puts the spare keycodes back to "no keysym" (and the auto-repeat the typer
// switched off back on) when the process gets SIGTERM, so that a killed
// panel leaves the session's keyboard as it found it.
//
// Xlib may not be called from a signal handler, so the requests are encoded
// beforehand and written, with write(2) alone, on a second connection kept
// idle for this purpose; the handler waits (at most a second) for the
// server to confirm. The previous SIGTERM disposition runs afterwards
// (by default the process ends).

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

namespace lanmo::platform::x11 {

class SigtermKeymapRestore {
public:
    // Installs the handler unless another restore is installed already.
    SigtermKeymapRestore(const std::string& displayName, const std::vector<KeyCode>& keycodes,
                         int keysymsPerKeycode, const std::vector<KeyCode>& repeating);
    ~SigtermKeymapRestore();
    SigtermKeymapRestore(const SigtermKeymapRestore&) = delete;
    SigtermKeymapRestore& operator=(const SigtermKeymapRestore&) = delete;

    bool Installed() const { return installed_; }
    // The spare keycodes changed (the keyboard map did): restore these.
    void Update(const std::vector<KeyCode>& keycodes, int keysymsPerKeycode,
                const std::vector<KeyCode>& repeating);
    // Reads away the events the server sends to every client (one per
    // keymap change), so that they do not pile up on the idle connection.
    void Drain();

private:
    Display* display_ = nullptr;
    // Every set of requests encoded: the handler may still read an old one.
    std::vector<std::unique_ptr<const std::vector<unsigned char>>> requests_;
    std::vector<KeyCode> keycodes_;
    std::vector<KeyCode> repeating_;
    int keysymsPerKeycode_ = 0;
    bool installed_ = false;
};

} // namespace lanmo::platform::x11
