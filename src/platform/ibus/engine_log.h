#pragma once

// ibus-daemon starts engines with their output thrown away (unless it runs
// --verbose), so a panel that fails as an engine would fail without a word.
// Its log goes to a file of the user's state folder instead, kept from the
// last start only: ~/.local/state/lanmo/ibus-engine.log.

#include <filesystem>

namespace lanmo::platform::ibus {

// The log file for these environment values (XDG_STATE_HOME, HOME; either
// may be null); empty when neither names an absolute folder.
std::filesystem::path EngineLogFile(const char* stateHome, const char* home);

// Whether the descriptor is open on the null device.
bool IsNullDevice(int fd);

// Sends stderr to EngineLogFile() when it goes to the null device; leaves
// it alone otherwise, or if the file cannot be made.
void KeepEngineLog();

} // namespace lanmo::platform::ibus
