#pragma once

#include "recognizer/ink.h"

#include <cstddef>
#include <span>
#include <vector>

namespace lanmo::recognizer {

// Zinnia describes a stroke by a recursive split: segment k (0 the whole
// stroke) is cut at the point farthest from its chord into segments 2k+1 and
// 2k+2, until every point lies within about 6 px of its chord. Only segments
// 0..50 become features, yet zinnia keeps all of them in a vector indexed by
// k, so its memory grows as 2 to the power of the split depth: a few dozen
// points in a spiral, or thousands in a scribble, ask for gigabytes.
//
// The split levels that reach segment 50.
inline constexpr int kFeatureSplitLevels = 5;

// The points of `stroke` that zinnia's features are made of: the ends and the
// cut points of the first kFeatureSplitLevels levels, in stroke order (at most
// 2 + 2^5 - 1 points). Zinnia gives such a stroke exactly the features of the
// whole one and splits it no deeper than kFeatureSplitLevels.
std::vector<InkPoint> FeaturePoints(std::span<const InkPoint> stroke);

} // namespace lanmo::recognizer
