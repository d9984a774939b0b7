#pragma once

#include "recognizer/ink.h"
#include "recognizer/stroke_boundaries.h"

#include <array>
#include <cstddef>
#include <vector>

namespace lanmo::recognizer {

// What the ink looks like, whatever the order and direction of its strokes:
// the ink is centred on its centre of mass and scaled by its spread, then
// each bit of every stroke adds its length to the orientation planes (half a
// turn in kShapeOrientations steps, so a reversed stroke looks the same) of
// the grid cells around it. Moves between strokes draw nothing.
inline constexpr int kShapeGrid = 8;
inline constexpr int kShapeOrientations = 8;
inline constexpr std::size_t kShapeFeatureCount =
    std::size_t(kShapeGrid) * kShapeGrid * kShapeOrientations;

// Index of orientation plane o at cell (column, row), row 0 at the top.
constexpr std::size_t ShapeFeatureIndex(int orientation, int column, int row) {
    return (std::size_t(orientation) * kShapeGrid + std::size_t(row)) * kShapeGrid +
           std::size_t(column);
}

using ShapeFeatureVector = std::array<float, kShapeFeatureCount>;

// Square roots of the planes' shares of the whole ink length (their squares
// sum to 1); all zeros for ink without length. `ends` as for Zinnia:
// points after the last end form one more stroke.
ShapeFeatureVector ShapeFeatures(const std::vector<InkPoint>& points, const StrokeEnds& ends);

} // namespace lanmo::recognizer
