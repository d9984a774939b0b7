#include "recognizer/stroke_boundaries.h"

#include <gtest/gtest.h>
#include <string>

using namespace lanmo::recognizer;

namespace {

// Ink text of strokes given as point lists, the way the pad encodes it.
std::string InkText(const std::vector<std::vector<InkPoint>>& strokes) {
    std::string text;
    for (const auto& stroke : strokes) {
        for (const InkPoint& p : stroke) {
            if (!text.empty())
                text += 'a';
            text += std::to_string(p.x) + "a" + std::to_string(p.y);
        }
    }
    return text;
}

FlatInk Parse(const std::string& body) {
    return *ParseRecognitionRequest(body);
}

// 十: a horizontal stroke, then a vertical one starting 40 px away.
const std::vector<InkPoint> kHorizontal{{40, 90}, {60, 90}, {80, 91}, {100, 91}, {120, 92}};
const std::vector<InkPoint> kVertical{{80, 50}, {80, 70}, {81, 90}, {81, 110}, {82, 130}};
// A second stroke that starts right where the first ended: no gap to see.
const std::vector<InkPoint> kJoined{{122, 94}, {122, 110}, {121, 126}};

} // namespace

TEST(SplitByGaps, SplitsWhereTheJumpIsFarLongerThanTheSteps) {
    std::vector<InkPoint> points = kHorizontal;
    points.insert(points.end(), kVertical.begin(), kVertical.end());
    StrokeEnds ends;
    SplitByGaps(points, 0, points.size(), ends);
    EXPECT_EQ(ends, (StrokeEnds{5, 10}));
}

TEST(SplitByGaps, KeepsJumpsUnderTwelvePixelsAndAppendsToKnownEnds) {
    // Steps of 2 px: a jump of 11 px stays inside the stroke despite the ratio.
    const std::vector<InkPoint> points{{10, 10}, {12, 10}, {14, 10}, {25, 10}, {27, 10}};
    StrokeEnds ends{1};
    SplitByGaps(points, 1, points.size(), ends);
    EXPECT_EQ(ends, (StrokeEnds{1, 5}));
}

TEST(SplitByGaps, AQuickStraightLineStaysOneStroke) {
    // Dense at the ends, 20 px steps in the middle: the pointer ran on.
    const std::vector<InkPoint> quick{{20, 50}, {22, 50}, {26, 51}, {46, 52},
                                      {66, 53}, {86, 54}, {90, 54}, {92, 54}};
    StrokeEnds ends;
    SplitByGaps(quick, 0, quick.size(), ends);
    EXPECT_EQ(ends, (StrokeEnds{8}));
    // Moves lost right after the press: the line still runs on.
    const std::vector<InkPoint> lateStart{{20, 50}, {44, 50}, {46, 50}, {48, 50}, {50, 50}};
    ends.clear();
    SplitByGaps(lateStart, 0, lateStart.size(), ends);
    EXPECT_EQ(ends, (StrokeEnds{5}));
    // A long step after which the pointer turns is a move between strokes.
    const std::vector<InkPoint> turned{{20, 50}, {22, 50}, {24, 50}, {26, 50},
                                       {46, 50}, {46, 52}, {46, 54}, {46, 56}};
    ends.clear();
    SplitByGaps(turned, 0, turned.size(), ends);
    EXPECT_EQ(ends, (StrokeEnds{4, 8}));
}

TEST(StrokeBoundaryCache, EarlierRequestGivesExactBoundariesTheGapRuleMisses) {
    StrokeBoundaryCache cache;
    const std::string first = "type=1&wd=" + InkText({kHorizontal});
    const std::string both = "type=1&wd=" + InkText({kHorizontal, kJoined});
    {
        StrokeBoundaryCache cold;
        EXPECT_EQ(cold.Recover(Parse(both)).ends, (StrokeEnds{8}))
            << "gap rule alone cannot see it";
    }
    EXPECT_EQ(cache.Recover(Parse(first)).ends, (StrokeEnds{5}));
    EXPECT_EQ(cache.Recover(Parse(both)).ends, (StrokeEnds{5, 8}));
    // A third stroke builds on the second request, not only the first.
    const std::string three = "type=1&wd=" + InkText({kHorizontal, kJoined, kVertical});
    EXPECT_EQ(cache.Recover(Parse(three)).ends, (StrokeEnds{5, 8, 13}));
    EXPECT_EQ(cache.Recover(Parse(three)).knownPoints, 13u);
    // The same ink again is answered the same way.
    EXPECT_EQ(cache.Recover(Parse(both)).ends, (StrokeEnds{5, 8}));
}

TEST(StrokeBoundaryCache, PrefixMustEndAtAPoint) {
    StrokeBoundaryCache cache;
    // "1a2" is a text prefix of "1a23a5a6" but not an ink prefix: (1, 2) is
    // not the first point of (1, 23), (5, 6).
    cache.Recover(Parse("type=1&wd=1a2"));
    EXPECT_EQ(cache.Recover(Parse("type=1&wd=1a23a5a6")).ends, (StrokeEnds{2}));
}

TEST(StrokeBoundaryCache, StaysWithinItsBounds) {
    StrokeBoundaryCache cache(3, 1 << 20);
    for (int i = 0; i < 10; ++i)
        cache.Recover(Parse("type=1&wd=" + std::to_string(i) + "a1"));
    EXPECT_EQ(cache.size(), 3u);
    // The oldest inks are gone: a follow-up of ink 0 falls back to the gap rule.
    EXPECT_EQ(cache.Recover(Parse("type=1&wd=0a1a1a1")).ends, (StrokeEnds{2}));
    EXPECT_EQ(cache.Recover(Parse("type=1&wd=9a1a9a2")).ends, (StrokeEnds{1, 2}));

    StrokeBoundaryCache small(100, 12);
    small.Recover(Parse("type=1&wd=1a1a2a2"));
    small.Recover(Parse("type=1&wd=3a3a4a4"));
    EXPECT_EQ(small.size(), 1u);
}

TEST(LesserGaps, OffersTheLargestJumpsTheGapRuleKeptLargestFirst) {
    std::vector<InkPoint> points = kHorizontal;
    points.insert(points.end(), kJoined.begin(), kJoined.end());
    // Steps of about 20 px; the joined stroke starts 3 px away: no candidate.
    EXPECT_TRUE(LesserGaps(points, 0, points.size(), {8}, 3).empty());
    const std::vector<InkPoint> steps{{10, 10}, {13, 10}, {16, 10}, {26, 10}, {29, 10},
                                      {32, 10}, {40, 10}, {43, 10}, {46, 10}};
    EXPECT_EQ(LesserGaps(steps, 0, steps.size(), {9}, 3), (std::vector<std::size_t>{3, 6}));
    EXPECT_EQ(LesserGaps(steps, 0, steps.size(), {3, 9}, 1), (std::vector<std::size_t>{6}));
}

TEST(StrokeBoundaryCache, CorrectedEndsAreWhatLaterInksBuildOn) {
    StrokeBoundaryCache cache;
    const std::string both = "type=1&wd=" + InkText({kHorizontal, kJoined});
    EXPECT_EQ(cache.Recover(Parse(both)).knownPoints, 0u);
    cache.Correct(Parse(both), {5, 8});
    const std::string three = "type=1&wd=" + InkText({kHorizontal, kJoined, kVertical});
    EXPECT_EQ(cache.Recover(Parse(three)).ends, (StrokeEnds{5, 8, 13}));
}
