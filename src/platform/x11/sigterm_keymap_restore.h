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
    // Reads away the events the server sends to every client (one per
    // keymap change), so that they do not pile up on the idle connection.
    void Drain();

private:
    Display* display_ = nullptr;
    std::vector<unsigned char> requests_;
    bool installed_ = false;
};

} // namespace lanmo::platform::x11
