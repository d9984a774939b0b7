#pragma once

#include "recognizer/ink.h"
#include "recognizer/stroke_boundaries.h"

#include <vector>

namespace lanmo::recognizer {

// Two strokes written in one movement: the pointer draws the first, runs
// straight to where the second begins and draws it. The run between them is
// a straight stretch between two sharp turns; cut out, it leaves the two
// strokes. Zinnia counts strokes, so it tells which reading fits.
struct InkReading {
    std::vector<InkPoint> points;
    StrokeEnds ends;
};

// The ink with one such stretch cut out, for every stretch that may be one
// (the sharpest turns of each stroke, the last strokes first, at most a
// handful in all).
std::vector<InkReading> JoinedStrokeSplits(const std::vector<InkPoint>& points,
                                           const StrokeEnds& ends);

} // namespace lanmo::recognizer
