#pragma once

// Typing into a window of the JDK's X toolkit. Its keys cannot carry a
// character outside the BMP (see java_text_route.h), so such characters are
// pasted: the text is put on the CLIPBOARD, Ctrl+V is pressed with the
// layout's Control and v keys, and once the window has fetched the text the
// user's clipboard is put back (see ClipboardPaster). The rest of the text
// keeps going through keys, in order. Nothing of this runs for other windows
// or for texts without such characters.

#include "platform/x11/keyboard_typer.h"

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <string_view>

namespace lanmo::platform::x11 {

class ClipboardPaster;

class JavaTypist {
public:
    static constexpr std::chrono::milliseconds kSaveTimeout{2000};
    // A cold JVM loads its data-transfer classes on the first paste: over a
    // second on a busy machine.
    static constexpr std::chrono::milliseconds kFetchTimeout{5000};

    JavaTypist(Display* display, KeyboardTyper& typer);
    ~JavaTypist();
    JavaTypist(const JavaTypist&) = delete;
    JavaTypist& operator=(const JavaTypist&) = delete;

    // Whether this text into this focus (in this client window) needs the clipboard: it holds a
    // character outside the BMP and the focus is a Java window.
    bool Wants(Window focus, Window client, std::u32string_view text);
    // Types the text in order. When a piece cannot be pasted (the clipboard
    // cannot be copied, the window does not fetch it in time, no Control or
    // v key), nothing from that piece on is typed and the result is false:
    // a wrong character is never typed.
    bool Type(std::u32string_view text, Window focus, Window client);

private:
    bool PressPaste();

    Display* display_;
    KeyboardTyper& typer_;
    Atom clientLeader_;
    std::unique_ptr<ClipboardPaster> paster_; // opened on first use
};

} // namespace lanmo::platform::x11
