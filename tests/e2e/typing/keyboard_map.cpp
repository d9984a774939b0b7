#include "keyboard_map.h"

#include <algorithm>

namespace lanmo::e2e {

namespace {

// The whole map: keysyms per keycode, first keycode, and the keysyms.
struct Map {
    int min = 0, max = 0, per = 0;
    std::vector<KeySym> keysyms;

    explicit Map(Display* display) {
        XDisplayKeycodes(display, &min, &max);
        KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(min), max - min + 1, &per);
        keysyms.assign(map, map + (max - min + 1) * per);
        XFree(map);
    }
    const KeySym* Row(int code) const { return keysyms.data() + (code - min) * per; }
};

} // namespace

std::vector<KeyCode> KeycodesWith(Display* display, KeySym keysym) {
    const Map map(display);
    std::vector<KeyCode> codes;
    for (int code = map.min; code <= map.max; ++code)
        if (std::find(map.Row(code), map.Row(code) + map.per, keysym) != map.Row(code) + map.per)
            codes.push_back(static_cast<KeyCode>(code));
    return codes;
}

int KeycodesCarrying(Display* display, KeySym keysym) {
    return static_cast<int>(KeycodesWith(display, keysym).size());
}

KeyCode KeycodeCarrying(Display* display, KeySym keysym) {
    const auto codes = KeycodesWith(display, keysym);
    return codes.empty() ? 0 : codes.front();
}

std::vector<KeyCode> FreeKeycodes(Display* display) {
    const Map map(display);
    std::vector<KeyCode> codes;
    for (int code = map.min; code <= map.max; ++code)
        if (std::all_of(map.Row(code), map.Row(code) + map.per,
                        [](KeySym s) { return s == NoSymbol; }))
            codes.push_back(static_cast<KeyCode>(code));
    return codes;
}

void BindKeycode(Display* display, KeyCode code, KeySym keysym) {
    int per = 0;
    XFree(XGetKeyboardMapping(display, code, 1, &per));
    std::vector<KeySym> row(static_cast<std::size_t>(per), NoSymbol);
    row[0] = keysym;
    if (per > 1)
        row[1] = keysym;
    XChangeKeyboardMapping(display, code, per, row.data(), 1);
    XSync(display, False);
}

std::string RepeatBits(Display* display) {
    XKeyboardState state{};
    XGetKeyboardControl(display, &state);
    return std::string(state.auto_repeats, state.auto_repeats + sizeof state.auto_repeats);
}

bool Repeats(Display* display, KeyCode code) {
    return (RepeatBits(display)[code / 8] >> (code % 8)) & 1;
}

} // namespace lanmo::e2e
