#pragma once

#include "recognizer/ink.h"
#include "recognizer/stroke_boundaries.h"

#include <vector>

namespace lanmo::recognizer {

// A click on the pad gives a stroke of one point, a click with a slip of the
// mouse one of a pixel or two: the dot of 主, 六 or 文. Neither model has
// length to read there, and both learnt dots as short strokes running down
// to the right, so such a stroke becomes one, about the click's middle.
inline constexpr double kClickLength = 5; // px of path below which a stroke is a click
inline constexpr double kDotLength = 16;  // px, a dot as the models know it
inline constexpr double kDotAngle = 0.70; // radians below the level, about 40 degrees

// `points` and `ends` with every click drawn out as a dot; `ends` as for
// Zinnia (points after the last end form one more stroke).
void DrawOutClicks(std::vector<InkPoint>& points, StrokeEnds& ends);

} // namespace lanmo::recognizer
