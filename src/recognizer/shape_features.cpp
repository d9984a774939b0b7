#include "recognizer/shape_features.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lanmo::recognizer {
namespace {

struct Segment {
    double x0, y0, x1, y1;
    double Length() const { return std::hypot(x1 - x0, y1 - y0); }
};

std::vector<Segment> Segments(const std::vector<InkPoint>& points, const StrokeEnds& ends) {
    std::vector<Segment> segments;
    std::size_t begin = 0;
    auto addStroke = [&](std::size_t end) {
        end = std::min(end, points.size());
        for (std::size_t i = begin + 1; i < end; ++i) {
            const Segment s{double(points[i - 1].x), double(points[i - 1].y), double(points[i].x),
                            double(points[i].y)};
            if (s.Length() > 0)
                segments.push_back(s);
        }
        begin = std::max(begin, end);
    };
    for (const std::size_t end : ends)
        addStroke(end);
    addStroke(points.size());
    return segments;
}

// The grid spans this many spreads (root of the summed variances) on each
// side of the centre: most characters' ink then fills it, and ink beyond it
// is counted in the border cells.
constexpr double kSpreadsToBorder = 1.15;
// Segments are walked in pieces this long, in cells.
constexpr double kPieceLength = 0.25;
// Weight of a cell against each neighbour in the blur across cells.
constexpr float kBlurCentre = 2.0f;

// Nonlinear normalisation: along each axis, the ink's density is evened out,
// so that a character keeps its look when a hand draws one part larger or
// wider than the font does. Empty stretches keep some room (kDensityFloor of
// the mean density), and the map is blended with the linear one.
constexpr int kDensityBins = 32;
constexpr double kDensityFloor = 0.5;
constexpr double kNonlinearShare = 0.7;

class DensityMap {
public:
    template <typename Pieces, typename Span> DensityMap(const Pieces& pieces, Span span) {
        std::array<double, kDensityBins> density{};
        const double binsPerCell = double(kDensityBins) / kShapeGrid;
        for (const auto& piece : pieces) {
            const auto [a, b] = span(piece);
            // The piece's length along this axis would leave a line across it
            // unseen; its whole length counts, at its middle. Shared between
            // the two nearest bins by distance to their centres, so that ink
            // at one position (a level line) sits in the middle of the room
            // it is given, wherever that position falls among the bins.
            const double middle =
                std::clamp((a + b) / 2 * binsPerCell - 0.5, 0.0, kDensityBins - 1.0);
            const int low = std::min(int(middle), kDensityBins - 2);
            const double toHigh = middle - low;
            const double length = std::hypot(piece.x1 - piece.x0, piece.y1 - piece.y0);
            density[std::size_t(low)] += length * (1 - toHigh);
            density[std::size_t(low) + 1] += length * toHigh;
        }
        double total = 0;
        for (double d : density)
            total += d;
        const double floor = std::max(total, 1e-9) / kDensityBins * kDensityFloor;
        cumulative_[0] = 0;
        for (int i = 0; i < kDensityBins; ++i)
            cumulative_[std::size_t(i) + 1] =
                cumulative_[std::size_t(i)] + density[std::size_t(i)] + floor;
        for (double& c : cumulative_)
            c /= cumulative_.back();
    }
    // A position in cells, linear, to its place after normalisation.
    double operator()(double position) const {
        const double bin =
            std::clamp(position / kShapeGrid * kDensityBins, 0.0, double(kDensityBins));
        const int i = std::min(int(bin), kDensityBins - 1);
        const double evened =
            cumulative_[std::size_t(i)] +
            (bin - i) * (cumulative_[std::size_t(i) + 1] - cumulative_[std::size_t(i)]);
        return kShapeGrid *
               (kNonlinearShare * evened + (1 - kNonlinearShare) * position / kShapeGrid);
    }

private:
    std::array<double, kDensityBins + 1> cumulative_{};
};

} // namespace

ShapeFeatureVector ShapeFeatures(const std::vector<InkPoint>& points, const StrokeEnds& ends) {
    ShapeFeatureVector features{};
    const std::vector<Segment> segments = Segments(points, ends);
    double total = 0, cx = 0, cy = 0;
    for (const Segment& s : segments) {
        const double l = s.Length();
        total += l;
        cx += l * (s.x0 + s.x1) / 2;
        cy += l * (s.y0 + s.y1) / 2;
    }
    if (total <= 0)
        return features;
    cx /= total;
    cy /= total;
    // Second moments of the ink as a line, not of its points, so that the
    // mouse's sampling rate does not matter.
    double variance = 0;
    for (const Segment& s : segments) {
        const double ax = s.x0 - cx, ay = s.y0 - cy, bx = s.x1 - cx, by = s.y1 - cy;
        variance += s.Length() * (ax * ax + ax * bx + bx * bx + ay * ay + ay * by + by * by) / 3;
    }
    const double spread = std::max(std::sqrt(variance / total), 1.0);
    const double cellsPerPixel = kShapeGrid / (2 * kSpreadsToBorder * spread);

    // Pieces of ink in grid cells (linear), short enough to treat as straight.
    struct Piece {
        double x0, y0, x1, y1;
    };
    std::vector<Piece> pieces;
    for (const Segment& s : segments) {
        auto cell = [&](double x, double y) {
            return std::pair{
                std::clamp((x - cx) * cellsPerPixel + kShapeGrid / 2.0, 0.0, double(kShapeGrid)),
                std::clamp((y - cy) * cellsPerPixel + kShapeGrid / 2.0, 0.0, double(kShapeGrid))};
        };
        const int n = std::max(1, int(std::ceil(s.Length() * cellsPerPixel / kPieceLength)));
        auto [px, py] = cell(s.x0, s.y0);
        for (int k = 1; k <= n; ++k) {
            const double t = double(k) / n;
            const auto [qx, qy] = cell(s.x0 + t * (s.x1 - s.x0), s.y0 + t * (s.y1 - s.y0));
            pieces.push_back({px, py, qx, qy});
            px = qx;
            py = qy;
        }
    }
    const DensityMap mapX(pieces, [](const Piece& p) { return std::pair{p.x0, p.x1}; });
    const DensityMap mapY(pieces, [](const Piece& p) { return std::pair{p.y0, p.y1}; });

    double inkCells = 0;
    for (const Piece& linear : pieces) {
        const double x0 = mapX(linear.x0), x1 = mapX(linear.x1);
        const double y0 = mapY(linear.y0), y1 = mapY(linear.y1);
        const double length = std::hypot(x1 - x0, y1 - y0);
        if (length <= 0)
            continue;
        // Orientation in [0, pi): y grows downwards on the pad, which only
        // mirrors the planes' order.
        double angle = std::atan2(y1 - y0, x1 - x0);
        if (angle < 0)
            angle += std::numbers::pi;
        const double plane = angle / std::numbers::pi * kShapeOrientations;
        const int plane0 = int(plane) % kShapeOrientations;
        const int plane1 = (plane0 + 1) % kShapeOrientations;
        const double toNext = plane - std::floor(plane);
        // Cell coordinates with cell centres at whole numbers.
        const double fx = std::clamp((x0 + x1) / 2 - 0.5, 0.0, kShapeGrid - 1.0);
        const double fy = std::clamp((y0 + y1) / 2 - 0.5, 0.0, kShapeGrid - 1.0);
        const int c0 = std::min(int(fx), kShapeGrid - 2), r0 = std::min(int(fy), kShapeGrid - 2);
        const double u = fx - c0, v = fy - r0;
        const double cells[4][3] = {{double(c0), double(r0), (1 - u) * (1 - v)},
                                    {double(c0 + 1), double(r0), u * (1 - v)},
                                    {double(c0), double(r0 + 1), (1 - u) * v},
                                    {double(c0 + 1), double(r0 + 1), u * v}};
        for (const auto& [column, row, share] : cells) {
            const double w = share * length;
            features[ShapeFeatureIndex(plane0, int(column), int(row))] += float(w * (1 - toNext));
            features[ShapeFeatureIndex(plane1, int(column), int(row))] += float(w * toNext);
        }
        inkCells += length;
    }
    if (inkCells <= 0)
        return features;
    // A little blur across cells: a part drawn a little off its place still
    // meets its own cells.
    for (int o = 0; o < kShapeOrientations; ++o) {
        for (int pass = 0; pass < 2; ++pass) {
            std::array<float, kShapeGrid * kShapeGrid> plane{};
            for (int r = 0; r < kShapeGrid; ++r)
                for (int c = 0; c < kShapeGrid; ++c) {
                    float sum = 0, weight = 0;
                    for (int k = -1; k <= 1; ++k) {
                        const int cc = pass == 0 ? c + k : c, rr = pass == 0 ? r : r + k;
                        if (cc < 0 || rr < 0 || cc >= kShapeGrid || rr >= kShapeGrid)
                            continue;
                        const float w = k == 0 ? kBlurCentre : 1.0f;
                        sum += w * features[ShapeFeatureIndex(o, cc, rr)];
                        weight += w;
                    }
                    plane[std::size_t(r * kShapeGrid + c)] = sum / weight;
                }
            for (int r = 0; r < kShapeGrid; ++r)
                for (int c = 0; c < kShapeGrid; ++c)
                    features[ShapeFeatureIndex(o, c, r)] = plane[std::size_t(r * kShapeGrid + c)];
        }
    }
    // Shares of the whole, then their roots: long strokes do not drown short
    // ones, and the values' spread evens out for the linear model above.
    double blurred = 0;
    for (const float f : features)
        blurred += f;
    for (float& f : features)
        f = float(std::sqrt(std::max(0.0, f / blurred)));
    return features;
}

} // namespace lanmo::recognizer
