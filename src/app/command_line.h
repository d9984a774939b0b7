#pragma once

// The two requests a user may make of the program from a terminal. They are
// answered before anything else starts, so they work without a display.

#include <cstdio>
#include <optional>

namespace lanmo::app {

// Writes the usage or the version to `out` when the only argument is
// "--help"/"-h" or "--version"/"-v" and returns the exit status; any other
// arguments (a tova: address that the desktop passes, say) are the panel's
// start, and give nullopt.
std::optional<int> AnswerFromCommandLine(int argc, const char* const* argv, std::FILE* out);

// True when started as an IBus engine: "--ibus" among the arguments, as
// ibus-daemon runs the command of our component file.
bool StartedAsIBusEngine(int argc, const char* const* argv);

} // namespace lanmo::app
