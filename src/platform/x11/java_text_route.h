#pragma once

// Which characters a Java (AWT/Swing) window can receive as keys, and how a
// text for such a window is split between keys and the clipboard.
//
// The JDK reads a key's keysym into a 16-bit char, so a character outside
// the BMP arrives as a different one (U+20676 as U+0676). Such characters are
// pasted instead; everything else keeps going through keys. Plain C++ with no
// X types, so the rules are tested without a display.

#include <string>
#include <string_view>
#include <vector>

namespace lanmo::platform::x11 {

// The two strings of a window's WM_CLASS property.
struct WmClass {
    std::string instance;
    std::string className;
};

// True for a window of the JDK's X toolkit: its client window's class starts
// with "sun-awt-X11-" (older JDKs name every window after its peer class),
// or the focus sits on the toolkit's focus proxy window, which every JDK
// since 6 creates and focuses inside its frames (newer JDKs give the frame
// the application's class name).
bool IsJavaAwtWindow(const WmClass& focus, const WmClass& client);

// A character a keysym cannot carry into Java.
constexpr bool NeedsPasteIntoJava(char32_t codePoint) {
    return codePoint > 0xFFFF;
}
bool NeedsPasteIntoJava(std::u32string_view text);

struct TextPiece {
    bool paste = false; // through the clipboard, else through keys
    std::u32string text;
    bool operator==(const TextPiece&) const = default;
};

// The text in order, cut into maximal runs for keys and for pasting.
std::vector<TextPiece> SplitForJava(std::u32string_view text);

} // namespace lanmo::platform::x11
