#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace lanmo::recognizer {

// The pad is 183 x 183 pixels; its ink coordinates lie in 0..182.
inline constexpr int kPadSize = 183;
// The pad adds a point only when the mouse reaches another pixel, so a
// stroke has about one point per pixel of its length at most. Painting the
// whole pad black with the 3 px pen takes 183 * 183 / 3 = 11,163 such steps;
// no character has that much ink.
inline constexpr std::size_t kMaxInkPoints = 16384;
// The most strokes any character has is 64; recovered strokes may be a few
// more than were drawn. Zinnia's features set strokes 1,000 apart below
// 100,000, where the features of the moves between strokes begin.
inline constexpr std::size_t kMaxStrokes = 100;
inline constexpr std::string_view kRequestPrefix = "type=1&wd=";
// Lanmo's own pad adds the stroke ends after the ink: "&ends=3a7" says that
// points 0..2 and 3..6 are strokes. Other services ignore a field they do not
// know; without it the boundaries are guessed from the flat ink.
inline constexpr std::string_view kStrokeEndsField = "&ends=";

// Stroke ends as point counts: {3, 7} means points 0..2 and 3..6.
using StrokeEnds = std::vector<std::size_t>;

struct InkPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const InkPoint&, const InkPoint&) = default;
};

// The flat ink of a recognition request: every point, and the stroke
// boundaries when the client sent them.
struct FlatInk {
    std::string_view text; // the ink text after the prefix, as sent
    std::vector<InkPoint> points;
    std::optional<StrokeEnds> ends; // increasing, the last one the point count
};

// Reads the body "type=1&wd=x1ay1ax2ay2..." with or without "&ends=e1ae2...";
// nullopt for anything else (other fields, odd number count, numbers outside
// the pad, too many points or strokes, ends that do not fit the points).
std::optional<FlatInk> ParseRecognitionRequest(std::string_view body);

// Number of characters of `ink` taken by its first `pointCount` points,
// i.e. where the text of a prefix ink of that many points ends.
std::size_t InkTextLength(std::string_view ink, std::size_t pointCount);

} // namespace lanmo::recognizer
