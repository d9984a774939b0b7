#pragma once

#include "recognizer/shape_features.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace lanmo::recognizer {

// Nearest prototype on the shape features after a linear projection (LDA),
// trained by tools/hwtrain/train_shape.py. The model file, little-endian:
//   "LANMOSHAPE1\0", u32 features, u32 dims, u32 classes,
//   f32 mean[features], f32 projection[features][dims],
//   f32 prototypes[classes][dims], then per class u8 length + UTF-8.
class ShapeClassifier {
public:
    // Throws std::runtime_error for a file that is not such a model.
    explicit ShapeClassifier(const std::filesystem::path& path);

    struct Match {
        std::string character; // UTF-8
        float distance = 0;    // squared, in the projected space
    };
    // The `nbest` nearest characters, nearest first.
    std::vector<Match> Classify(const ShapeFeatureVector& features, std::size_t nbest) const;
    const std::vector<std::string>& Characters() const { return characters_; }

private:
    std::size_t dims_ = 0;
    std::vector<float> mean_;
    std::vector<float> projection_;
    std::vector<float> prototypes_;
    std::vector<std::string> characters_;
};

// The shape model that goes with a Zinnia model: the same folder,
// handwriting-shape.model.
std::filesystem::path ShapeModelBeside(const std::filesystem::path& zinniaModel);

} // namespace lanmo::recognizer
