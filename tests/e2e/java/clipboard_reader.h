#pragma once

// Reads every format of the CLIPBOARD, as a pasting program would.

#include <X11/Xlib.h>

#include <map>
#include <optional>
#include <string>

namespace lanmo::e2e {

struct ClipboardFormat {
    std::string type;
    std::string data;
    bool operator==(const ClipboardFormat&) const = default;
};

// Target name to its type and data, TARGETS, TIMESTAMP and MULTIPLE left
// out; nullopt when the owner does not answer TARGETS in time.
std::optional<std::map<std::string, ClipboardFormat>> ReadClipboard(const std::string& display);

// The current owner's window, 0 for none.
Window ClipboardOwner(Display* display);

} // namespace lanmo::e2e
