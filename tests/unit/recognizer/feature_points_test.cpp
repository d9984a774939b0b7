#include "recognizer/feature_points.h"
#include "recognizer/recognition_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>
#include <zinnia.h>

using namespace lanmo::recognizer;

namespace {

// A pen that turns a little at every step, the way strokes are drawn.
std::vector<InkPoint> DrawnStroke(std::mt19937& random, std::size_t length) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double x = 20 + 140 * unit(random), y = 20 + 140 * unit(random);
    double heading = 6.283 * unit(random);
    const double bend = 0.6 * (unit(random) - 0.5);
    std::vector<InkPoint> stroke;
    for (std::size_t i = 0; i < length; ++i) {
        heading += bend + 0.4 * (unit(random) - 0.5);
        x = std::clamp(x + 3 * std::cos(heading), 0.0, 182.0);
        y = std::clamp(y + 3 * std::sin(heading), 0.0, 182.0);
        stroke.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))});
    }
    return stroke;
}

// Each turn a quarter round and a little closer to the middle: every cut of
// zinnia's split takes just one point off, so it splits once per point.
std::vector<InkPoint> Spiral() {
    std::vector<InkPoint> points;
    for (int k = 0;; ++k) {
        const double r = 88 * std::pow(0.9, k);
        if (r < 4)
            break;
        points.push_back({static_cast<int>(std::lround(91 + r * std::cos(k * M_PI / 2))),
                          static_cast<int>(std::lround(91 + r * std::sin(k * M_PI / 2)))});
    }
    points.push_back({91, 91});
    return points;
}

std::size_t VirtualMemoryBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        std::size_t kilobytes = 0;
        if (key == "VmSize:" && status >> kilobytes)
            return kilobytes * 1024;
    }
    return 0;
}

// Exits 0 when the ink gets its candidates with 512 MiB more address space.
[[noreturn]] void ClassifyWithLittleMemory(const RecognitionEngine& engine,
                                           const std::vector<InkPoint>& ink) {
    const rlimit cap{VirtualMemoryBytes() + (512u << 20), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &cap);
    const auto candidates = engine.Classify(ink, {ink.size()}, 10);
    std::exit(candidates.size() == 10 ? 0 : 1);
}

} // namespace

TEST(FeaturePoints, KeepsTheEndsAndAtMostFiveLevelsOfCutsInStrokeOrder) {
    std::mt19937 random(7);
    for (std::size_t length : {1u, 2u, 3u, 40u, 500u, 16384u}) {
        SCOPED_TRACE(length);
        const auto stroke = DrawnStroke(random, length);
        const auto kept = FeaturePoints(stroke);
        ASSERT_FALSE(kept.empty());
        EXPECT_LE(kept.size(), std::min<std::size_t>(length, 2 + 31));
        EXPECT_EQ(kept.front(), stroke.front());
        EXPECT_EQ(kept.back(), stroke.back());
        // A subsequence of the stroke: every kept point found after the last.
        auto at = stroke.begin();
        for (const InkPoint& p : kept) {
            at = std::find(at, stroke.end(), p);
            ASSERT_NE(at, stroke.end());
        }
    }
    EXPECT_EQ(FeaturePoints(Spiral()).size(), 2u + 5u);
}

TEST(FeaturePoints, ZinniaScoresThemAsTheWholeStrokes) {
    const std::string model = LANMO_TEST_MODEL;
    RecognitionEngine engine(model);
    std::unique_ptr<zinnia::Recognizer> zinnia(zinnia::Recognizer::create());
    ASSERT_TRUE(zinnia->open(model.c_str()));
    std::mt19937 random(2024);
    for (int character = 0; character < 150; ++character) {
        SCOPED_TRACE(character);
        const std::size_t strokes = 1 + random() % 8;
        std::vector<InkPoint> points;
        StrokeEnds ends;
        std::unique_ptr<zinnia::Character> whole(zinnia::Character::create());
        whole->set_width(kPadSize);
        whole->set_height(kPadSize);
        for (std::size_t s = 0; s < strokes; ++s) {
            // Short enough for zinnia's own split of the whole stroke.
            for (const InkPoint& p : DrawnStroke(random, 1 + random() % 60)) {
                points.push_back(p);
                whole->add(s, p.x, p.y);
            }
            ends.push_back(points.size());
        }
        std::unique_ptr<zinnia::Result> expected(zinnia->classify(*whole, 10));
        ASSERT_TRUE(expected);
        const auto actual = engine.Classify(points, ends, 10);
        ASSERT_EQ(actual.size(), expected->size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].character, expected->value(i));
            EXPECT_EQ(actual[i].score, expected->score(i)); // exactly: the same features
        }
    }
}

TEST(FeaturePoints, ASpiralCostsZinniaNoMemory) {
    // Zinnia on the whole 31-point spiral asks for gigabytes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RecognitionEngine engine(LANMO_TEST_MODEL);
    const auto spiral = Spiral();
    EXPECT_EXIT(ClassifyWithLittleMemory(engine, spiral), ::testing::ExitedWithCode(0), "");
}
