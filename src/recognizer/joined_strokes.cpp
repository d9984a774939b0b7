#include "recognizer/joined_strokes.h"

#include <algorithm>
#include <cmath>

namespace lanmo::recognizer {
namespace {

// A turn is measured between the directions over this much ink before and
// after a point, so that the pointer's sampling does not matter.
constexpr double kTurnReach = 8.0;
// Sharper than this (degrees) is a turn where a run may begin or end.
constexpr double kSharpTurn = 70.0;
constexpr std::size_t kTurnsPerStroke = 4;
// A run is straight: every point within this of the line between its ends,
// and at least this long.
constexpr double kRunStraightness = 3.0;
constexpr double kShortestRun = 12.0;
// Each reading costs both classifiers a look: a bound on the work per request.
constexpr std::size_t kMaxReadings = 6;

double Distance(InkPoint a, InkPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Index reached walking from i by at least `reach` of ink in direction step.
std::size_t Walk(const std::vector<InkPoint>& points, std::size_t begin, std::size_t end,
                 std::size_t i, int step, double reach) {
    double walked = 0;
    std::size_t j = i;
    while (walked < reach) {
        if ((step < 0 && j == begin) || (step > 0 && j + 1 == end))
            break;
        const std::size_t next = step < 0 ? j - 1 : j + 1;
        walked += Distance(points[j], points[next]);
        j = next;
    }
    return j;
}

double TurnDegrees(InkPoint a, InkPoint b, InkPoint c) {
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    const double norms = std::hypot(ux, uy) * std::hypot(vx, vy);
    if (norms <= 0)
        return 0;
    const double cosine = std::clamp((ux * vx + uy * vy) / norms, -1.0, 1.0);
    return std::acos(cosine) * 180.0 / 3.14159265358979;
}

bool StraightRun(const std::vector<InkPoint>& points, std::size_t from, std::size_t to) {
    const InkPoint a = points[from], b = points[to];
    const double length = Distance(a, b);
    if (length < kShortestRun)
        return false;
    for (std::size_t i = from + 1; i < to; ++i) {
        const double off =
            std::abs((b.x - a.x) * (points[i].y - a.y) - (b.y - a.y) * (points[i].x - a.x)) /
            length;
        if (off > kRunStraightness)
            return false;
    }
    return true;
}

} // namespace

std::vector<InkReading> JoinedStrokeSplits(const std::vector<InkPoint>& points,
                                           const StrokeEnds& ends) {
    std::vector<InkReading> readings;
    // From the last stroke back, the one just drawn first.
    for (std::size_t stroke = ends.size(); stroke-- > 0 && readings.size() < kMaxReadings;) {
        const std::size_t begin = stroke == 0 ? 0 : std::min(ends[stroke - 1], points.size());
        const std::size_t end = std::min(ends[stroke], points.size());
        if (begin >= end)
            continue;
        // The sharpest turns of this stroke, each a local peak.
        std::vector<std::pair<double, std::size_t>> turns;
        for (std::size_t i = begin + 1; i + 1 < end; ++i) {
            const std::size_t back = Walk(points, begin, end, i, -1, kTurnReach);
            const std::size_t ahead = Walk(points, begin, end, i, +1, kTurnReach);
            const double turn = TurnDegrees(points[back], points[i], points[ahead]);
            if (turn >= kSharpTurn)
                turns.push_back({turn, i});
        }
        std::sort(turns.begin(), turns.end(), std::greater<>());
        std::vector<std::size_t> corners;
        for (const auto& turn : turns) {
            // A plain copy: clang 14 cannot capture a structured binding.
            const std::size_t at = turn.second;
            // Neighbours of a sharper turn measure the same corner.
            const bool near = std::any_of(corners.begin(), corners.end(), [&](std::size_t c) {
                return Distance(points[c], points[at]) < kTurnReach;
            });
            if (!near)
                corners.push_back(at);
            if (corners.size() == kTurnsPerStroke)
                break;
        }
        std::sort(corners.begin(), corners.end());
        for (std::size_t a = 0; a < corners.size() && readings.size() < kMaxReadings; ++a) {
            for (std::size_t b = a + 1; b < corners.size() && readings.size() < kMaxReadings; ++b) {
                const std::size_t from = corners[a], to = corners[b];
                if (!StraightRun(points, from, to))
                    continue;
                InkReading reading;
                reading.points.assign(points.begin(), points.begin() + std::ptrdiff_t(from) + 1);
                reading.points.insert(reading.points.end(), points.begin() + std::ptrdiff_t(to),
                                      points.end());
                const std::size_t cut = to - from - 1;
                for (std::size_t k = 0; k < ends.size(); ++k) {
                    if (k == stroke)
                        reading.ends.push_back(from + 1);
                    reading.ends.push_back(k < stroke ? ends[k] : ends[k] - cut);
                }
                readings.push_back(std::move(reading));
            }
        }
    }
    return readings;
}

} // namespace lanmo::recognizer
