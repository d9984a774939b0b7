#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace lanmo::recognizer {

// The pad is 183 x 183 pixels; its ink coordinates lie in 0..182.
inline constexpr int kPadSize = 183;
// One point per pixel of the pad is more than any real character needs.
inline constexpr std::size_t kMaxInkPoints = static_cast<std::size_t>(kPadSize) * kPadSize;
inline constexpr std::string_view kRequestPrefix = "type=1&wd=";

struct InkPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const InkPoint&, const InkPoint&) = default;
};

// The flat ink of a recognition request: every point, no stroke boundaries.
struct FlatInk {
    std::string_view text; // the ink text after the prefix, as sent
    std::vector<InkPoint> points;
};

// Reads the body "type=1&wd=x1ay1ax2ay2..."; nullopt for anything else
// (other fields, odd number count, numbers outside the pad, too many points).
std::optional<FlatInk> ParseRecognitionRequest(std::string_view body);

// Number of characters of `ink` taken by its first `pointCount` points,
// i.e. where the text of a prefix ink of that many points ends.
std::size_t InkTextLength(std::string_view ink, std::size_t pointCount);

} // namespace lanmo::recognizer
