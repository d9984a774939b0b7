#pragma once

#include "recognizer/recognition_engine.h"
#include "recognizer/shape_classifier.h"

#include <span>
#include <string>
#include <vector>

namespace lanmo::recognizer {

// Zinnia is sure and right when the strokes come in the standard order and
// direction; the shape classifier does not care about either. A character's
// score is Zinnia's score plus the shape distance divided by shapeScale and
// negated, times their weights; a character missing from one list gets that
// list's last value. Scores of different readings of the same ink compare.
// tools/hwtrain/tune_fusion.py finds the weights.
struct MergeWeights {
    float zinniaWeight = 0;
    float shapeScale = 1;
};
inline constexpr MergeWeights kMergeWeights{1.0f, 24.0f};
// How far down each ranking the merge looks.
inline constexpr std::size_t kMergeDepth = 50;

struct MergedCandidate {
    std::string character; // UTF-8
    float score = 0;
};

// The union of both lists, best first.
std::vector<MergedCandidate> MergeCandidates(std::span<const RecognitionEngine::Candidate> zinnia,
                                             std::span<const ShapeClassifier::Match> shape,
                                             MergeWeights weights = kMergeWeights);

// Several rankings of the same ink (readings of it) as one: each character
// with its best score, best first, at most nbest.
std::vector<std::string> BestOfReadings(const std::vector<std::vector<MergedCandidate>>& readings,
                                        std::size_t nbest);

} // namespace lanmo::recognizer
