#include "recognizer/stroke_boundaries.h"

#include <algorithm>
#include <cmath>

namespace lanmo::recognizer {
namespace {

constexpr double kMinGap = 12.0;
constexpr double kGapToMedianStep = 2.5;
constexpr double kMinLesserGap = 6.0;
constexpr double kLesserGapToMedianStep = 1.5;

double Distance(InkPoint a, InkPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// FNV-1a is computed character by character, so the hash of every prefix of
// an ink text falls out of one pass over it.
constexpr std::size_t kFnvBasis = 14695981039346656037ull;
constexpr std::size_t kFnvPrime = 1099511628211ull;
std::size_t FnvStep(std::size_t h, char c) {
    return (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
}
std::size_t FnvHash(std::string_view text) {
    std::size_t h = kFnvBasis;
    for (char c : text)
        h = FnvStep(h, c);
    return h;
}

// A quick hand's pointer reports few points in the middle of a straight
// line: a long step there runs on in the heading of the steps on both sides,
// which a move from one stroke's end to the next one's start does not.
constexpr double kSameHeading = 0.9; // cosine, about 25 degrees

bool KeepsHeading(const std::vector<InkPoint>& points, std::size_t from, std::size_t to,
                  std::size_t jump) {
    auto cosine = [](InkPoint p, InkPoint q, InkPoint r, InkPoint s) {
        const double ux = q.x - p.x, uy = q.y - p.y, vx = s.x - r.x, vy = s.y - r.y;
        const double norms = std::hypot(ux, uy) * std::hypot(vx, vy);
        return norms > 0 ? (ux * vx + uy * vy) / norms : -1.0;
    };
    // At the very start or end of the ink only one side can be seen.
    const bool before = jump >= from + 2, after = jump + 1 < to;
    if (!before && !after)
        return false;
    const InkPoint b = points[jump - 1], c = points[jump];
    return (!before || cosine(points[jump - 2], b, b, c) >= kSameHeading) &&
           (!after || cosine(b, c, c, points[jump + 1]) >= kSameHeading);
}

} // namespace

void SplitByGaps(const std::vector<InkPoint>& points, std::size_t from, std::size_t to,
                 StrokeEnds& ends) {
    if (from >= to)
        return;
    std::vector<double> steps;
    for (std::size_t i = from + 1; i < to; ++i)
        steps.push_back(Distance(points[i - 1], points[i]));
    double threshold = kMinGap;
    if (!steps.empty()) {
        auto mid = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
        std::nth_element(steps.begin(), mid, steps.end());
        threshold = std::max(kMinGap, kGapToMedianStep * *mid);
    }
    for (std::size_t i = from + 1; i < to; ++i) {
        if (Distance(points[i - 1], points[i]) > threshold && !KeepsHeading(points, from, to, i))
            ends.push_back(i);
    }
    ends.push_back(to);
}

std::vector<std::size_t> LesserGaps(const std::vector<InkPoint>& points, std::size_t from,
                                    std::size_t to, const StrokeEnds& ends, std::size_t limit) {
    std::vector<std::pair<double, std::size_t>> jumps;
    std::vector<double> steps;
    for (std::size_t i = from + 1; i < to; ++i)
        steps.push_back(Distance(points[i - 1], points[i]));
    if (steps.size() < 2)
        return {};
    auto mid = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    std::nth_element(steps.begin(), mid, steps.end());
    const double floor = std::max(kMinLesserGap, kLesserGapToMedianStep * *mid);
    for (std::size_t i = from + 1; i < to; ++i) {
        const double jump = Distance(points[i - 1], points[i]);
        if (jump > floor && std::find(ends.begin(), ends.end(), i) == ends.end())
            jumps.push_back({jump, i});
    }
    std::sort(jumps.begin(), jumps.end(), std::greater<>());
    std::vector<std::size_t> positions;
    for (std::size_t k = 0; k < jumps.size() && k < limit; ++k)
        positions.push_back(jumps[k].second);
    return positions;
}

StrokeBoundaryCache::StrokeBoundaryCache(std::size_t maxEntries, std::size_t maxTextBytes)
    : maxEntries_(std::max<std::size_t>(maxEntries, 1)), maxTextBytes_(maxTextBytes) {}

std::size_t StrokeBoundaryCache::size() const {
    std::lock_guard lock(mutex_);
    return lru_.size();
}

StrokeBoundaryCache::Recovered StrokeBoundaryCache::Recover(const FlatInk& ink) {
    std::lock_guard lock(mutex_);
    StrokeEnds ends;
    auto found = FindLongestPrefix(ink);
    bool exact = false;
    if (found != lru_.end()) {
        ends = found->ends;
        exact = found->text.size() == ink.text.size();
        lru_.splice(lru_.begin(), lru_, found);
    }
    const std::size_t known = ends.empty() ? 0 : ends.back();
    SplitByGaps(ink.points, known, ink.points.size(), ends);
    if (!exact)
        Remember(ink.text, ends);
    return {ends, known};
}

void StrokeBoundaryCache::Correct(const FlatInk& ink, const StrokeEnds& ends) {
    std::lock_guard lock(mutex_);
    auto found = FindLongestPrefix(ink);
    if (found != lru_.end() && found->text.size() == ink.text.size())
        found->ends = ends;
}

StrokeBoundaryCache::Lru::iterator StrokeBoundaryCache::FindLongestPrefix(const FlatInk& ink) {
    auto best = lru_.end();
    if (byHash_.empty())
        return best;
    std::size_t h = kFnvBasis;
    std::size_t separators = 0;
    const std::string_view text = ink.text;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // A point ends before every second letter "a" and at the very end.
        const bool pointEnd = i == text.size() || (text[i] == 'a' && separators % 2 == 1);
        if (pointEnd) {
            auto [lo, hi] = byHash_.equal_range(h);
            for (auto it = lo; it != hi; ++it) {
                if (text.substr(0, i) == it->second->text)
                    best = it->second;
            }
        }
        if (i < text.size()) {
            if (text[i] == 'a')
                ++separators;
            h = FnvStep(h, text[i]);
        }
    }
    return best;
}

void StrokeBoundaryCache::Remember(std::string_view text, const StrokeEnds& ends) {
    if (text.size() > maxTextBytes_)
        return;
    lru_.push_front(Entry{std::string(text), ends});
    textBytes_ += text.size();
    byHash_.emplace(FnvHash(text), lru_.begin());
    EvictToBounds();
}

void StrokeBoundaryCache::EvictToBounds() {
    while (lru_.size() > maxEntries_ || textBytes_ > maxTextBytes_) {
        auto last = std::prev(lru_.end());
        auto [lo, hi] = byHash_.equal_range(FnvHash(last->text));
        for (auto it = lo; it != hi; ++it) {
            if (it->second == last) {
                byHash_.erase(it);
                break;
            }
        }
        textBytes_ -= last->text.size();
        lru_.pop_back();
    }
}

} // namespace lanmo::recognizer
