#include "recognizer/feature_points.h"

#include <algorithm>
#include <cmath>

namespace lanmo::recognizer {
namespace {

// Zinnia's arithmetic, step by step in float, so that the same point wins
// every cut (this file is built without floating-point contraction).
struct Node {
    float x = 0;
    float y = 0;
};

Node ToNode(InkPoint p) {
    return {static_cast<float>(1.0 * p.x / kPadSize), static_cast<float>(1.0 * p.y / kPadSize)};
}

// Zinnia's own threshold on the squared, pad-normalised distance.
constexpr float kSplitError = 0.001f;

// Index of the point in [first, last) farthest from the chord first-last,
// the first one on a tie, when it lies far enough to cut there.
std::size_t CutPoint(const std::vector<Node>& nodes, std::size_t first, std::size_t last) {
    if (first == last)
        return first;
    const Node f = nodes[first];
    const Node l = nodes[last];
    const float a = l.x - f.x;
    const float b = l.y - f.y;
    const float c = l.y * f.x - l.x * f.y;
    float max = -1.0f;
    std::size_t best = first;
    for (std::size_t n = first; n != last; ++n) {
        const float dist = std::fabs((a * nodes[n].y) - (b * nodes[n].x) + c);
        if (dist > max) {
            max = dist;
            best = n;
        }
    }
    const float squared = max * max / (a * a + b * b);
    return squared > kSplitError ? best : first;
}

} // namespace

std::vector<InkPoint> FeaturePoints(std::span<const InkPoint> stroke) {
    if (stroke.size() <= 2)
        return {stroke.begin(), stroke.end()};
    std::vector<Node> nodes(stroke.size());
    std::transform(stroke.begin(), stroke.end(), nodes.begin(), ToNode);

    // Breadth first: each level cuts every segment of the level before.
    std::vector<std::size_t> kept = {0, stroke.size() - 1};
    for (int level = 0; level < kFeatureSplitLevels; ++level) {
        std::vector<std::size_t> next = {kept.front()};
        for (std::size_t k = 1; k < kept.size(); ++k) {
            const std::size_t cut = CutPoint(nodes, kept[k - 1], kept[k]);
            if (cut != kept[k - 1])
                next.push_back(cut);
            next.push_back(kept[k]);
        }
        if (next.size() == kept.size())
            break;
        kept = std::move(next);
    }
    std::vector<InkPoint> points;
    points.reserve(kept.size());
    for (std::size_t index : kept)
        points.push_back(stroke[index]);
    return points;
}

} // namespace lanmo::recognizer
