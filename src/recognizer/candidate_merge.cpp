#include "recognizer/candidate_merge.h"

#include <algorithm>
#include <unordered_map>

namespace lanmo::recognizer {

std::vector<MergedCandidate> MergeCandidates(std::span<const RecognitionEngine::Candidate> zinnia,
                                             std::span<const ShapeClassifier::Match> shape,
                                             MergeWeights weights) {
    struct Scores {
        float zinnia;
        float shape;
    };
    const float zinniaFloor = zinnia.empty() ? 0 : zinnia.back().score;
    const float shapeFloor = shape.empty() ? 0 : -shape.back().distance / weights.shapeScale;
    std::unordered_map<std::string, Scores> scores;
    std::vector<MergedCandidate> merged; // first seen first, so that ties keep a stable order
    auto entry = [&](const std::string& character) -> Scores& {
        auto [it, added] = scores.try_emplace(character, Scores{zinniaFloor, shapeFloor});
        if (added)
            merged.push_back({character, 0});
        return it->second;
    };
    for (const auto& c : zinnia)
        entry(c.character).zinnia = c.score;
    for (const auto& m : shape)
        entry(m.character).shape = -m.distance / weights.shapeScale;
    for (MergedCandidate& m : merged) {
        const Scores& s = scores.at(m.character);
        m.score = s.shape + weights.zinniaWeight * s.zinnia;
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const auto& a, const auto& b) { return a.score > b.score; });
    return merged;
}

std::vector<std::string> BestOfReadings(const std::vector<std::vector<MergedCandidate>>& readings,
                                        std::size_t nbest) {
    std::unordered_map<std::string, float> best;
    std::vector<MergedCandidate> all;
    for (const auto& reading : readings) {
        for (const MergedCandidate& c : reading) {
            auto [it, added] = best.try_emplace(c.character, c.score);
            if (added)
                all.push_back(c);
            else
                it->second = std::max(it->second, c.score);
        }
    }
    for (MergedCandidate& c : all)
        c.score = best.at(c.character);
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a.score > b.score; });
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < all.size() && i < nbest; ++i)
        characters.push_back(all[i].character);
    return characters;
}

} // namespace lanmo::recognizer
