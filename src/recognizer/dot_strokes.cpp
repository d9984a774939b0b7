#include "recognizer/dot_strokes.h"

#include <algorithm>
#include <cmath>

namespace lanmo::recognizer {
namespace {

double PathLength(const std::vector<InkPoint>& points, std::size_t begin, std::size_t end) {
    double length = 0;
    for (std::size_t i = begin + 1; i < end; ++i)
        length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    return length;
}

InkPoint OnPad(double x, double y) {
    return {std::clamp(int(std::lround(x)), 0, kPadSize - 1),
            std::clamp(int(std::lround(y)), 0, kPadSize - 1)};
}

} // namespace

void DrawOutClicks(std::vector<InkPoint>& points, StrokeEnds& ends) {
    std::vector<InkPoint> drawn;
    StrokeEnds drawnEnds;
    drawn.reserve(points.size());
    std::size_t begin = 0;
    auto stroke = [&](std::size_t end, bool isEnd) {
        end = std::min(end, points.size());
        if (end > begin && PathLength(points, begin, end) < kClickLength) {
            double cx = 0, cy = 0;
            for (std::size_t i = begin; i < end; ++i) {
                cx += points[i].x;
                cy += points[i].y;
            }
            cx /= double(end - begin);
            cy /= double(end - begin);
            const double dx = kDotLength / 2 * std::cos(kDotAngle);
            const double dy = kDotLength / 2 * std::sin(kDotAngle);
            drawn.push_back(OnPad(cx - dx, cy - dy));
            drawn.push_back(OnPad(cx + dx, cy + dy));
        } else {
            drawn.insert(drawn.end(), points.begin() + std::ptrdiff_t(begin),
                         points.begin() + std::ptrdiff_t(std::max(begin, end)));
        }
        if (isEnd)
            drawnEnds.push_back(drawn.size());
        begin = std::max(begin, end);
    };
    for (const std::size_t end : ends)
        stroke(end, true);
    if (begin < points.size())
        stroke(points.size(), false);
    points = std::move(drawn);
    ends = std::move(drawnEnds);
}

} // namespace lanmo::recognizer
