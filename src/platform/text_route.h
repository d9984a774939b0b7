#pragma once

// One desktop's way to the programs the panel types into: the tracker whose
// answers TextOutput decides on and the typist that delivers there. Chosen
// once at start (app::OpenBackend).

#include "platform/focus_tracker.h"
#include "platform/typist.h"

namespace lanmo::platform {

class TextRoute {
public:
    virtual ~TextRoute() = default;
    virtual FocusTracker& Tracker() = 0;
    virtual Typist& Typing() = 0;
};

} // namespace lanmo::platform
