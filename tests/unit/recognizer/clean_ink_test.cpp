// Characters drawn as a ruler would draw them: perfectly level and upright
// lines, strokes of two points, dots of one. No hand draws so cleanly, but a
// quick mouse and a busy machine give ink just as bare, and it must read as
// well as the wobbly ink the models learnt from.
#include "recognizer/dot_strokes.h"
#include "recognizer/recognition_engine.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lanmo::recognizer;

namespace {

using Stroke = std::vector<InkPoint>;

struct CleanCharacter {
    const char* character;
    std::vector<Stroke> strokes; // corners only; one point is a click
};

// Pad pixels, in the usual stroke order.
const std::vector<CleanCharacter>& Table() {
    static const std::vector<CleanCharacter> table = {
        {"一", {{{40, 91}, {143, 91}}}},
        {"二", {{{55, 65}, {128, 65}}, {{35, 120}, {148, 120}}}},
        {"三", {{{50, 45}, {133, 45}}, {{60, 90}, {123, 90}}, {{35, 138}, {148, 138}}}},
        {"十", {{{35, 85}, {148, 85}}, {{91, 35}, {91, 150}}}},
        {"土", {{{50, 75}, {133, 75}}, {{91, 35}, {91, 138}}, {{35, 138}, {148, 138}}}},
        {"工", {{{45, 45}, {138, 45}}, {{91, 45}, {91, 138}}, {{35, 138}, {148, 138}}}},
        {"干", {{{45, 45}, {138, 45}}, {{35, 90}, {148, 90}}, {{91, 45}, {91, 155}}}},
        {"王",
         {{{45, 45}, {138, 45}},
          {{50, 90}, {133, 90}},
          {{91, 45}, {91, 138}},
          {{35, 138}, {148, 138}}}},
        {"上", {{{85, 35}, {85, 138}}, {{85, 85}, {135, 85}}, {{35, 138}, {148, 138}}}},
        {"下", {{{35, 45}, {148, 45}}, {{85, 45}, {85, 155}}, {{98, 80}, {115, 98}}}},
        {"口", {{{50, 50}, {50, 135}}, {{50, 50}, {133, 50}, {133, 135}}, {{50, 135}, {133, 135}}}},
        // The inner lines meet the left side only, as the book writes them.
        {"日",
         {{{65, 35}, {65, 150}},
          {{65, 35}, {118, 35}, {118, 150}},
          {{65, 90}, {108, 90}},
          {{65, 145}, {112, 145}}}},
        {"田",
         {{{45, 45}, {45, 140}},
          {{45, 45}, {138, 45}, {138, 140}},
          {{45, 92}, {138, 92}},
          {{91, 45}, {91, 140}},
          {{45, 140}, {138, 140}}}},
        {"中",
         {{{45, 65}, {45, 120}},
          {{45, 65}, {138, 65}, {138, 120}},
          {{45, 120}, {138, 120}},
          {{91, 30}, {91, 160}}}},
        {"人", {{{91, 35}, {82, 95}, {40, 150}}, {{86, 80}, {110, 122}, {148, 150}}}},
        {"八", {{{75, 55}, {66, 110}, {35, 140}}, {{105, 55}, {120, 110}, {150, 140}}}},
        {"大", {{{35, 75}, {148, 75}}, {{91, 35}, {86, 105}, {40, 152}}, {{94, 92}, {148, 150}}}},
        {"小", {{{91, 35}, {91, 148}, {78, 138}}, {{60, 75}, {40, 120}}, {{122, 75}, {146, 120}}}},
        {"山", {{{91, 35}, {91, 140}}, {{45, 70}, {45, 140}, {138, 140}}, {{138, 70}, {138, 140}}}},
        {"川", {{{55, 40}, {52, 100}, {35, 148}}, {{91, 45}, {91, 135}}, {{128, 35}, {128, 152}}}},
        {"主",
         {{{91, 30}},
          {{50, 60}, {133, 60}},
          {{55, 98}, {128, 98}},
          {{91, 60}, {91, 145}},
          {{35, 145}, {148, 145}}}},
        {"六",
         {{{91, 35}}, {{35, 72}, {148, 72}}, {{72, 100}, {45, 145}}, {{110, 100}, {138, 145}}}},
        {"文",
         {{{91, 30}},
          {{35, 65}, {148, 65}},
          {{128, 65}, {92, 115}, {38, 152}},
          {{58, 65}, {95, 115}, {148, 150}}}},
        {"心",
         {{{45, 95}, {38, 125}},
          {{70, 78}, {82, 138}, {100, 146}, {142, 146}, {126, 126}},
          {{95, 62}, {103, 82}},
          {{132, 82}, {146, 104}}}},
        {"木",
         {{{35, 70}, {148, 70}},
          {{91, 35}, {91, 155}},
          {{91, 70}, {40, 130}},
          {{91, 70}, {148, 130}}}},
        {"丁", {{{35, 45}, {148, 45}}, {{91, 45}, {91, 152}, {76, 140}}}},
        {"目",
         {{{55, 35}, {55, 150}},
          {{55, 35}, {128, 35}, {128, 150}},
          {{55, 73}, {128, 73}},
          {{55, 111}, {128, 111}},
          {{55, 150}, {128, 150}}}},
        {"正",
         {{{45, 40}, {138, 40}},
          {{95, 40}, {95, 145}},
          {{95, 92}, {135, 92}},
          {{58, 85}, {58, 145}},
          {{35, 145}, {148, 145}}}},
        {"丰",
         {{{50, 50}, {133, 50}},
          {{55, 90}, {128, 90}},
          {{35, 130}, {148, 130}},
          {{91, 30}, {91, 160}}}},
        {"江",
         {{{40, 45}, {52, 58}},
          {{32, 80}, {45, 92}},
          {{30, 145}, {52, 112}},
          {{80, 50}, {145, 50}},
          {{112, 50}, {112, 140}},
          {{72, 140}, {152, 140}}}},
    };
    return table;
}

// Every pixel between the corners, as a slow mouse reports the same lines.
Stroke EveryPixel(const Stroke& corners) {
    Stroke points{corners.front()};
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const InkPoint a = corners[i - 1], b = corners[i];
        const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        for (int k = 1; k <= steps; ++k)
            points.push_back({a.x + int(std::lround(double(b.x - a.x) * k / steps)),
                              a.y + int(std::lround(double(b.y - a.y) * k / steps))});
    }
    return points;
}

std::string Shown(const std::vector<std::string>& candidates) {
    std::string shown;
    for (std::size_t i = 0; i < candidates.size() && i < 5; ++i)
        shown += candidates[i];
    return shown;
}

} // namespace

TEST(CleanInk, SimpleCharactersDrawnAsBareLinesAreFirst) {
    const RecognitionEngine engine(LANMO_TEST_MODEL);
    for (const bool dense : {false, true}) {
        for (const CleanCharacter& c : Table()) {
            std::vector<InkPoint> points;
            StrokeEnds ends;
            for (const Stroke& stroke : c.strokes) {
                const Stroke drawn = dense ? EveryPixel(stroke) : stroke;
                points.insert(points.end(), drawn.begin(), drawn.end());
                ends.push_back(points.size());
            }
            const auto candidates = engine.Recognize(points, ends, 10);
            EXPECT_TRUE(!candidates.empty() && candidates.front() == c.character)
                << c.character << (dense ? " every pixel" : " corners only") << ": "
                << Shown(candidates);
        }
    }
}
#include "recognizer/joined_strokes.h"

TEST(CleanInk, ClicksBecomeDotsRunningDownToTheRightAndLaterEndsMoveWithThem) {
    // A line, a click, a one-pixel slip, a line without an end after it.
    std::vector<InkPoint> points = {{10, 10},  {60, 10}, {91, 40}, {120, 50},
                                    {121, 51}, {10, 90}, {50, 90}};
    StrokeEnds ends = {2, 3, 5};
    DrawOutClicks(points, ends);
    EXPECT_EQ(ends, (StrokeEnds{2, 4, 6}));
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(points[0], (InkPoint{10, 10}));
    for (const std::size_t dot : {2u, 4u}) {
        const InkPoint a = points[dot], b = points[dot + 1];
        EXPECT_GT(b.x, a.x);
        EXPECT_GT(b.y, a.y);
        EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), kDotLength, 1.5);
    }
    EXPECT_NEAR((points[2].x + points[3].x) / 2.0, 91, 1);
    EXPECT_NEAR((points[2].y + points[3].y) / 2.0, 40, 1);
    EXPECT_EQ(points[7], (InkPoint{50, 90}));

    // A click at the pad's edge stays on the pad.
    std::vector<InkPoint> corner = {{0, 182}};
    StrokeEnds one = {1};
    DrawOutClicks(corner, one);
    for (const InkPoint& p : corner) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.y, kPadSize - 1);
    }
}
