#include "recognizer/candidate_merge.h"

#include <algorithm>
#include <unordered_map>

namespace lanmo::recognizer {

std::vector<std::string> MergeCandidates(std::span<const RecognitionEngine::Candidate> zinnia,
                                         std::span<const ShapeClassifier::Match> shape,
                                         std::size_t nbest, MergeWeights weights) {
    struct Scores {
        float zinnia;
        float shape;
    };
    const float zinniaFloor = zinnia.empty() ? 0 : zinnia.back().score - zinnia.front().score;
    const float shapeFloor =
        shape.empty() ? 0 : -(shape.back().distance - shape.front().distance) / weights.shapeScale;
    std::unordered_map<std::string, Scores> scores;
    std::vector<std::string> order; // first seen first, so that ties keep a stable order
    auto entry = [&](const std::string& character) -> Scores& {
        auto [it, added] = scores.try_emplace(character, Scores{zinniaFloor, shapeFloor});
        if (added)
            order.push_back(character);
        return it->second;
    };
    for (const auto& c : zinnia)
        entry(c.character).zinnia = c.score - zinnia.front().score;
    for (const auto& m : shape)
        entry(m.character).shape = -(m.distance - shape.front().distance) / weights.shapeScale;
    auto total = [&](const std::string& c) {
        const Scores& s = scores.at(c);
        return s.shape + weights.zinniaWeight * s.zinnia;
    };
    std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
        return total(a) > total(b);
    });
    if (order.size() > nbest)
        order.resize(nbest);
    return order;
}

} // namespace lanmo::recognizer
