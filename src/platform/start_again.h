#pragma once

namespace lanmo::platform {

// Starts this program afresh with the same arguments, once everything of the
// old run is torn down (its single-instance lock released). POSIX replaces
// the process; Windows starts a new one and the caller exits. False, with
// the reason printed, when it could not.
bool StartAgain(char** argv);

} // namespace lanmo::platform
