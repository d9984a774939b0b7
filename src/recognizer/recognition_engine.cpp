#include "recognizer/recognition_engine.h"

#include "platform/executable_path.h"
#include "recognizer/candidate_merge.h"
#include "recognizer/dot_strokes.h"
#include "recognizer/feature_points.h"
#include "recognizer/joined_strokes.h"
#include "recognizer/shape_classifier.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <zinnia.h>

namespace lanmo::recognizer {
namespace {

// Zinnia's model header: magic, version and character count.
constexpr std::size_t kModelHeaderBytes = 12;

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::vector<char> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    if (size <= 0)
        return {};
    std::vector<char> bytes(static_cast<std::size_t>(size));
    if (!in.seekg(0) || !in.read(bytes.data(), size))
        return {};
    return bytes;
}

// Points after the last end form one more stroke, as with no ends at all.
StrokeEnds WithLastEnd(const std::vector<InkPoint>& points, const StrokeEnds& ends) {
    StrokeEnds bounds = ends;
    if (bounds.empty() || bounds.back() < points.size())
        bounds.push_back(points.size());
    return bounds;
}

bool EndsFit(const std::vector<InkPoint>& points, const StrokeEnds& bounds) {
    return bounds.size() <= kMaxStrokes && std::is_sorted(bounds.begin(), bounds.end()) &&
           bounds.back() == points.size();
}

} // namespace

RecognitionEngine::RecognitionEngine(const std::filesystem::path& modelPath)
    : model_(ReadWholeFile(modelPath)), recognizer_(zinnia::Recognizer::create()) {
    // Zinnia checks the size against the header, but reads the header unchecked.
    if (!recognizer_ || model_.size() < kModelHeaderBytes ||
        !recognizer_->open(model_.data(), model_.size()))
        throw std::runtime_error("cannot open handwriting model " + Utf8(modelPath));
    const std::filesystem::path shape = ShapeModelBeside(modelPath);
    if (std::error_code noFile; std::filesystem::is_regular_file(shape, noFile))
        shape_ = std::make_unique<ShapeClassifier>(shape);
}

RecognitionEngine::~RecognitionEngine() = default;

std::vector<RecognitionEngine::Candidate>
RecognitionEngine::Classify(const std::vector<InkPoint>& points, const StrokeEnds& ends,
                            std::size_t nbest) const {
    std::vector<Candidate> candidates;
    const StrokeEnds bounds = WithLastEnd(points, ends);
    if (!EndsFit(points, bounds))
        return candidates;
    std::unique_ptr<zinnia::Character> character(zinnia::Character::create());
    character->set_width(kPadSize);
    character->set_height(kPadSize);
    // Zinnia is given only the points its features read; see FeaturePoints.
    std::size_t begin = 0;
    for (std::size_t stroke = 0; stroke < bounds.size(); ++stroke) {
        const std::span<const InkPoint> whole(points.data() + begin, bounds[stroke] - begin);
        for (const InkPoint& p : FeaturePoints(whole))
            character->add(stroke, p.x, p.y);
        begin = bounds[stroke];
    }
    std::lock_guard lock(mutex_);
    std::unique_ptr<zinnia::Result> result(recognizer_->classify(*character, nbest));
    if (!result)
        return candidates;
    for (std::size_t i = 0; i < result->size(); ++i)
        candidates.push_back({result->value(i), result->score(i)});
    return candidates;
}

std::vector<std::string> RecognitionEngine::Recognize(const std::vector<InkPoint>& points,
                                                      const StrokeEnds& ends,
                                                      std::size_t nbest) const {
    // Each list reaches deeper than the reply, so that a character one ranks
    // low but the other high can still rise into it.
    const std::size_t depth = std::max<std::size_t>(nbest, kMergeDepth);
    StrokeEnds bounds = WithLastEnd(points, ends);
    if (!EndsFit(points, bounds))
        return {};
    std::vector<InkPoint> ink = points;
    DrawOutClicks(ink, bounds);
    const auto asDrawn = Classify(ink, bounds, depth);
    if (asDrawn.empty())
        return {};
    auto merged = [&](const std::vector<InkPoint>& inkPoints, const StrokeEnds& inkEnds,
                      const std::vector<Candidate>& zinnia) {
        if (!shape_)
            return MergeCandidates(zinnia, {});
        return MergeCandidates(zinnia, shape_->Classify(ShapeFeatures(inkPoints, inkEnds), depth));
    };
    // The ink as drawn, and as two strokes wherever it may be two strokes
    // written in one movement; each character keeps its best reading.
    std::vector<std::vector<MergedCandidate>> ranked{merged(ink, bounds, asDrawn)};
    for (const InkReading& split : JoinedStrokeSplits(ink, bounds))
        ranked.push_back(
            merged(split.points, split.ends, Classify(split.points, split.ends, depth)));
    return BestOfReadings(ranked, nbest);
}

std::vector<std::string> RecognitionEngine::Characters() const {
    std::set<std::string> characters;
    {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < recognizer_->size(); ++i)
            characters.emplace(recognizer_->value(i));
    }
    if (shape_)
        characters.insert(shape_->Characters().begin(), shape_->Characters().end());
    return {characters.begin(), characters.end()};
}

std::filesystem::path ModelBeside(const std::filesystem::path& executable) {
    return executable.parent_path().parent_path() / "share" / "lanmo" / "handwriting-lanmo.model";
}

std::filesystem::path DefaultModelPath() {
    const std::filesystem::path self = platform::ExecutablePath();
    if (!self.empty()) {
        const std::filesystem::path ours = ModelBeside(self);
        if (std::error_code error; std::filesystem::is_regular_file(ours, error))
            return ours;
    }
    return LANMO_RECOGNIZER_STOCK_MODEL;
}

} // namespace lanmo::recognizer
