#pragma once

// Single-instance primitives on X11. The lock is the selection named by the
// instance name: taken under a server grab only when it has no owner (so two
// starts cannot both take it), owned by a window of our own connection, and
// released by the X server itself when the process ends, however it ends. A
// display is one login session. Messages are client messages of the atom of
// the same name, sent to the selection owner or to the given window.

#include "platform/instance_guard.h"

#include <memory>
#include <string>

namespace lanmo::platform::x11 {

// nullptr when the display cannot be opened.
std::unique_ptr<InstanceTransport> MakeX11InstanceTransport(const std::string& displayName = {});

} // namespace lanmo::platform::x11
