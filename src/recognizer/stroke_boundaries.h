#pragma once

#include "recognizer/ink.h"

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lanmo::recognizer {

// Splits points [from, to) where the jump between two neighbours exceeds
// max(12 px, 2.5 x the median step of the ink), unless the steps on both
// sides of it run in its heading (a quick straight line); appends the
// stroke ends.
void SplitByGaps(const std::vector<InkPoint>& points, std::size_t from, std::size_t to,
                 StrokeEnds& ends);

// Positions where a further stroke may begin in points [from, to): the
// largest jumps that the gap rule kept inside a stroke but that stand out
// from the steps around them, largest first, at most `limit`.
std::vector<std::size_t> LesserGaps(const std::vector<InkPoint>& points, std::size_t from,
                                    std::size_t to, const StrokeEnds& ends, std::size_t limit);

// The pad re-sends all earlier strokes with every new one, and every request
// ends at a stroke end. Remembering the inks of earlier requests therefore
// gives exact boundaries for the prefix; only the unknown tail is guessed.
// Bounded by entry count and total text size; safe to share between threads.
class StrokeBoundaryCache {
public:
    explicit StrokeBoundaryCache(std::size_t maxEntries = 4096,
                                 std::size_t maxTextBytes = 8u << 20);

    struct Recovered {
        StrokeEnds ends;
        std::size_t knownPoints = 0; // points whose boundaries came from an earlier ink
    };
    // Stroke ends of `ink` (its text and parsed points), recorded for later.
    Recovered Recover(const FlatInk& ink);
    // Replaces the recorded ends of `ink`, after a better guess.
    void Correct(const FlatInk& ink, const StrokeEnds& ends);

    std::size_t size() const;

private:
    struct Entry {
        std::string text;
        StrokeEnds ends;
    };
    using Lru = std::list<Entry>;

    // Longest remembered ink that `ink` starts with, at a point boundary.
    Lru::iterator FindLongestPrefix(const FlatInk& ink);
    void Remember(std::string_view text, const StrokeEnds& ends);
    void EvictToBounds();

    std::size_t maxEntries_;
    std::size_t maxTextBytes_;
    std::size_t textBytes_ = 0;
    mutable std::mutex mutex_;
    Lru lru_; // most recently used first
    std::unordered_multimap<std::size_t, Lru::iterator> byHash_;
};

} // namespace lanmo::recognizer
