#include "recognizer/candidate_merge.h"
#include "recognizer/joined_strokes.h"
#include "recognizer/shape_classifier.h"
#include "recognizer/shape_features.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

using namespace lanmo::recognizer;

namespace {

// A straight stroke from (x0, y0) to (x1, y1), a point every `step` px.
std::vector<InkPoint> Line(int x0, int y0, int x1, int y1, int step = 3) {
    const int n = std::max(1, int(std::hypot(x1 - x0, y1 - y0) / step));
    std::vector<InkPoint> points;
    for (int i = 0; i <= n; ++i)
        points.push_back({x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n});
    return points;
}

struct Ink {
    std::vector<InkPoint> points;
    StrokeEnds ends;
    Ink& Add(const std::vector<InkPoint>& stroke) {
        points.insert(points.end(), stroke.begin(), stroke.end());
        ends.push_back(points.size());
        return *this;
    }
    ShapeFeatureVector Features() const { return ShapeFeatures(points, ends); }
};

// Each orientation plane's share of the ink.
std::vector<double> PlaneShares(const ShapeFeatureVector& f) {
    std::vector<double> shares(kShapeOrientations, 0.0);
    for (int o = 0; o < kShapeOrientations; ++o)
        for (int r = 0; r < kShapeGrid; ++r)
            for (int c = 0; c < kShapeGrid; ++c)
                shares[o] += double(f[ShapeFeatureIndex(o, c, r)]) * f[ShapeFeatureIndex(o, c, r)];
    return shares;
}

double Distance(const ShapeFeatureVector& a, const ShapeFeatureVector& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

} // namespace

TEST(ShapeFeatures, EachStrokeLightsItsOrientationPlane) {
    struct Case {
        const char* name;
        std::vector<InkPoint> stroke;
        int plane;
    } cases[] = {
        {"horizontal", Line(30, 90, 150, 90), 0},
        {"falling to the right", Line(40, 40, 140, 140), 2},
        {"vertical", Line(90, 30, 90, 150), 4},
        {"falling to the left", Line(140, 40, 40, 140), 6},
    };
    for (const Case& c : cases) {
        const auto shares = PlaneShares(Ink().Add(c.stroke).Features());
        EXPECT_NEAR(shares[std::size_t(c.plane)], 1.0, 1e-4) << c.name;
    }
}

TEST(ShapeFeatures, IgnoreOrderDirectionPlaceSizeAndSampling) {
    // 十 drawn as the textbook says.
    const ShapeFeatureVector standard =
        Ink().Add(Line(40, 90, 140, 90)).Add(Line(90, 40, 90, 140)).Features();
    const Ink variants[] = {
        Ink().Add(Line(90, 40, 90, 140)).Add(Line(40, 90, 140, 90)),        // order
        Ink().Add(Line(140, 90, 40, 90)).Add(Line(90, 140, 90, 40)),        // directions
        Ink().Add(Line(20, 60, 70, 60)).Add(Line(45, 35, 45, 85)),          // smaller, elsewhere
        Ink().Add(Line(40, 90, 140, 90, 11)).Add(Line(90, 40, 90, 140, 1)), // sampling
    };
    for (const Ink& variant : variants)
        EXPECT_LT(Distance(variant.Features(), standard), 0.05);
    // Another character is far: 丁's vertical stroke hangs from the top one.
    const auto ding = Ink().Add(Line(40, 50, 140, 50)).Add(Line(90, 50, 90, 150)).Features();
    EXPECT_GT(Distance(ding, standard), 0.3);
}

TEST(ShapeFeatures, MovesBetweenStrokesDrawNothingButAJoinedStrokeDoes) {
    // 二: two horizontal strokes; the move between them is not ink.
    const auto two = Ink().Add(Line(50, 60, 130, 60)).Add(Line(40, 120, 140, 120)).Features();
    EXPECT_NEAR(PlaneShares(two)[0], 1.0, 1e-4);
    // Written in one movement, the way back down the character is ink.
    std::vector<InkPoint> joined = Line(50, 60, 130, 60);
    const auto down = Line(130, 60, 40, 120);
    const auto second = Line(40, 120, 140, 120);
    joined.insert(joined.end(), down.begin() + 1, down.end());
    joined.insert(joined.end(), second.begin() + 1, second.end());
    EXPECT_LT(PlaneShares(Ink().Add(joined).Features())[0], 0.8);
}

TEST(ShapeFeatures, InkWithoutLengthHasNoFeatures) {
    for (const Ink& ink : {Ink(), Ink().Add({{5, 5}}), Ink().Add({{7, 7}, {7, 7}})}) {
        const auto f = ink.Features();
        EXPECT_EQ(std::accumulate(f.begin(), f.end(), 0.0f), 0.0f);
    }
}

namespace {

// A model file as train_shape.py writes it: identity projection onto the
// first `dims` features, mean zero, one prototype per character.
class ModelFile {
public:
    ModelFile(std::uint32_t dims,
              const std::vector<std::pair<std::string, std::vector<float>>>& protos,
              std::size_t cutAt = 0) {
        static int made = 0;
        path_ =
            std::filesystem::temp_directory_path() /
            ("lanmo-shape-" + std::to_string(::getpid()) + "-" + std::to_string(++made) + ".model");
        std::string bytes = "LANMOSHAPE1";
        bytes.push_back('\0');
        auto u32 = [&](std::uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
        auto f32 = [&](float v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
        u32(std::uint32_t(kShapeFeatureCount));
        u32(dims);
        u32(std::uint32_t(protos.size()));
        for (std::size_t i = 0; i < kShapeFeatureCount; ++i)
            f32(0);
        for (std::size_t i = 0; i < kShapeFeatureCount; ++i)
            for (std::uint32_t j = 0; j < dims; ++j)
                f32(i == j ? 1.0f : 0.0f);
        for (const auto& [character, values] : protos)
            for (float v : values)
                f32(v);
        for (const auto& [character, values] : protos) {
            bytes.push_back(char(character.size()));
            bytes += character;
        }
        if (cutAt)
            bytes.resize(cutAt);
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~ModelFile() { std::filesystem::remove(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

TEST(ShapeClassifier, RanksCharactersByDistanceToTheirPrototype) {
    const ModelFile model(2, {{"一", {1, 0}}, {"丨", {0, 1}}, {"十", {0.6f, 0.6f}}});
    const ShapeClassifier classifier(model.path());
    ShapeFeatureVector f{};
    f[0] = 0.9f; // mostly the first projected dimension
    f[1] = 0.2f;
    const auto matches = classifier.Classify(f, 2);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].character, "一");
    EXPECT_EQ(matches[1].character, "十");
    EXPECT_NEAR(matches[0].distance, 0.01f + 0.04f, 1e-5);
    EXPECT_EQ(classifier.Characters(), (std::vector<std::string>{"一", "丨", "十"}));
}

TEST(ShapeClassifier, RefusesFilesThatAreNotWholeModels) {
    const ModelFile whole(2, {{"一", {1, 0}}});
    const auto size = std::filesystem::file_size(whole.path());
    for (const std::size_t cut : {std::size_t(5), std::size_t(20), std::size_t(size - 1)}) {
        const ModelFile cutShort(2, {{"一", {1, 0}}}, cut);
        EXPECT_THROW(ShapeClassifier{cutShort.path()}, std::runtime_error) << cut;
    }
    EXPECT_THROW(ShapeClassifier{"/nonexistent/handwriting-shape.model"}, std::runtime_error);
    const ModelFile tooManyDims(5000, {});
    EXPECT_THROW(ShapeClassifier{tooManyDims.path()}, std::runtime_error);
}

TEST(CandidateMerge, OneClassifierSureOfItsBestOutweighsTheOtherUnsure) {
    using C = RecognitionEngine::Candidate;
    using M = ShapeClassifier::Match;
    const MergeWeights w{1.0f, 1.0f};
    struct Case {
        const char* name;
        std::vector<C> zinnia;
        std::vector<M> shape;
        std::vector<std::string> expected;
    } cases[] = {
        {"both agree", {{"十", 2}, {"七", 1}}, {{"十", 0}, {"七", 1}}, {"十", "七"}},
        {"shape sure, zinnia unsure",
         {{"七", 1.0f}, {"十", 0.9f}},
         {{"十", 0}, {"七", 5}},
         {"十", "七"}},
        {"zinnia sure, shape unsure",
         {{"七", 4.0f}, {"十", 0.0f}},
         {{"十", 0}, {"七", 0.5f}},
         {"七", "十"}},
        {"a character only one knows comes after the floor",
         {{"七", 1.0f}, {"十", 0.0f}},
         {{"七", 0}, {"土", 0.2f}, {"十", 3}},
         {"七", "土", "十"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BestOfReadings({MergeCandidates(c.zinnia, c.shape, w)}, 5), c.expected) << c.name;
    EXPECT_EQ(BestOfReadings({MergeCandidates(cases[0].zinnia, cases[0].shape, w)}, 1).size(), 1u);
}

TEST(CandidateMerge, EachCharacterKeepsItsBestReading) {
    // Read as one stroke the ink looks like 七; cut in two, it is 大 and
    // better than anything the first reading offers.
    const std::vector<MergedCandidate> asDrawn{{"七", -3.0f}, {"木", -3.5f}, {"大", -6.0f}};
    const std::vector<MergedCandidate> cut{{"大", -2.0f}, {"七", -4.0f}};
    EXPECT_EQ(BestOfReadings({asDrawn, cut}, 3), (std::vector<std::string>{"大", "七", "木"}));
    EXPECT_EQ(BestOfReadings({asDrawn}, 2), (std::vector<std::string>{"七", "木"}));
}

TEST(JoinedStrokeSplits, CutsTheRunBetweenTwoSharpTurns) {
    // 十 in one movement: across, straight up-left to the top, down.
    const auto across = Line(40, 90, 140, 90), run = Line(140, 90, 90, 40),
               down = Line(90, 40, 90, 140);
    std::vector<InkPoint> joined = across;
    joined.insert(joined.end(), run.begin() + 1, run.end());
    joined.insert(joined.end(), down.begin() + 1, down.end());
    const auto first = Line(20, 20, 20, 60); // an earlier stroke stays as it is
    Ink ink;
    ink.Add(first).Add(joined);

    const auto readings = JoinedStrokeSplits(ink.points, ink.ends);
    Ink apart;
    apart.Add(first).Add(across).Add(down);
    const bool found = std::any_of(readings.begin(), readings.end(), [&](const InkReading& r) {
        return r.points == apart.points && r.ends == apart.ends;
    });
    EXPECT_TRUE(found) << readings.size() << " readings";

    // One turn (the corner of 𠃍) or a curve is no run between two turns.
    std::vector<InkPoint> corner = Line(40, 40, 140, 40);
    const auto side = Line(140, 40, 140, 140);
    corner.insert(corner.end(), side.begin() + 1, side.end());
    std::vector<InkPoint> arc;
    for (int a = 0; a <= 180; a += 10)
        arc.push_back(
            {int(90 + 50 * std::cos(a * 0.0174533)), int(90 + 50 * std::sin(a * 0.0174533))});
    for (const auto& stroke : {corner, arc})
        EXPECT_TRUE(JoinedStrokeSplits(stroke, {stroke.size()}).empty());
}
