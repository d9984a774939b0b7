#pragma once

// The server's keyboard map and per-key auto-repeat as a test sees them, and
// a keycode bound the way another program (xmodmap, xdotool) binds one.

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace lanmo::e2e {

// The keysym of a Unicode character without a legacy keysym of its own.
constexpr KeySym UnicodeKeysym(char32_t c) {
    return 0x01000000 | c;
}

// The keycodes of the whole keyboard map that carry this keysym.
std::vector<KeyCode> KeycodesWith(Display* display, KeySym keysym);
int KeycodesCarrying(Display* display, KeySym keysym);
// The keycode carrying this keysym, 0 if none does.
KeyCode KeycodeCarrying(Display* display, KeySym keysym);
// The keycodes carrying no keysym at all.
std::vector<KeyCode> FreeKeycodes(Display* display);
// Puts the keysym on the keycode's first two levels, as xmodmap does.
void BindKeycode(Display* display, KeyCode code, KeySym keysym);

// The server's per-key auto-repeat bits.
std::string RepeatBits(Display* display);
bool Repeats(Display* display, KeyCode code);

} // namespace lanmo::e2e
