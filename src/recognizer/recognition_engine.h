#pragma once

#include "recognizer/ink.h"
#include "recognizer/stroke_boundaries.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zinnia {
class Recognizer;
}

namespace lanmo::recognizer {

class ShapeClassifier;

// Zinnia with one model, fed strokes in pad pixels (the model was trained on
// the 183 x 183 pad, so positions are not normalised), and beside it the
// shape classifier when its model lies next to Zinnia's (ShapeModelBeside),
// for strokes out of order, reversed or joined.
class RecognitionEngine {
public:
    // Throws std::runtime_error when a model cannot be opened.
    explicit RecognitionEngine(const std::filesystem::path& modelPath);
    ~RecognitionEngine();
    RecognitionEngine(const RecognitionEngine&) = delete;
    RecognitionEngine& operator=(const RecognitionEngine&) = delete;

    struct Candidate {
        std::string character; // UTF-8
        float score = 0;
    };
    // Zinnia's up to `nbest` candidates, best first; none for more than
    // kMaxStrokes strokes or ends that do not fit the points.
    std::vector<Candidate> Classify(const std::vector<InkPoint>& points, const StrokeEnds& ends,
                                    std::size_t nbest) const;
    // Up to `nbest` candidates of both classifiers merged, best first, each
    // one character in UTF-8.
    std::vector<std::string> Recognize(const std::vector<InkPoint>& points, const StrokeEnds& ends,
                                       std::size_t nbest) const;

    // Every character the models can answer, UTF-8, each once.
    std::vector<std::string> Characters() const;

private:
    // Zinnia reads the model where it lies, so it must outlive recognizer_.
    // Read by us, not opened by Zinnia, whose Windows build takes the path
    // in the ANSI code page and cannot open a folder with Chinese in its name.
    std::vector<char> model_;
    std::unique_ptr<zinnia::Recognizer> recognizer_;
    std::unique_ptr<ShapeClassifier> shape_; // null without a shape model
    mutable std::mutex mutex_;               // zinnia keeps an error text in the recognizer
};

// Where a program installed under PREFIX/bin keeps its model:
// PREFIX/share/lanmo. The build tree is laid out the same way.
std::filesystem::path ModelBeside(const std::filesystem::path& executable);

// The model beside the running program if present, else Debian's stock
// model. Never a path of the machine the program was built on.
std::filesystem::path DefaultModelPath();

} // namespace lanmo::recognizer
