#pragma once

// Every kind of button of the panel clicked once into a program: the last
// choice, punctuation, strokes and the candidate they find (a character
// outside the BMP), Space, Backspace and Return. The program's text is
// checked after each click; a failure is a GoogleTest assertion.

#include "panel_session.h"
#include "wayland_targets.h"

#include <functional>

namespace lanmo::e2e {

// `click` clicks at screen pixels as the desktop's mouse does.
void ClickTheMixedSequence(PanelSession& panel, WaylandTarget& target,
                           const std::function<void(int, int)>& click);

} // namespace lanmo::e2e
