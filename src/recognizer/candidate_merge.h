#pragma once

#include "recognizer/recognition_engine.h"
#include "recognizer/shape_classifier.h"

#include <span>
#include <string>
#include <vector>

namespace lanmo::recognizer {

// Zinnia is sure and right when the strokes come in the standard order and
// direction; the shape classifier does not care about either. Each ranking
// becomes a score relative to its own best (Zinnia's score as it is, the
// shape distance divided by shapeScale and negated), a character missing
// from a list gets that list's last score, and the sum ranks the union.
// tools/hwtrain/tune_fusion.py finds the weights.
struct MergeWeights {
    float zinniaWeight = 0;
    float shapeScale = 1;
};
inline constexpr MergeWeights kMergeWeights{1.0f, 32.0f};
// How far down each ranking the merge looks.
inline constexpr std::size_t kMergeDepth = 50;

std::vector<std::string> MergeCandidates(std::span<const RecognitionEngine::Candidate> zinnia,
                                         std::span<const ShapeClassifier::Match> shape,
                                         std::size_t nbest, MergeWeights weights = kMergeWeights);

} // namespace lanmo::recognizer
