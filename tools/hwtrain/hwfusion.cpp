// hwfusion: both classifiers' candidates for ink, to tune how the service
// merges them. Reads "character<TAB>strokes" lines (strokes separated by '|',
// points "x,y" by spaces); writes per line the character, then Zinnia's
// candidates with scores and the shape classifier's with distances:
//   char<TAB>z c score c score ...<TAB>s c distance c distance ...<TAB>m c c ...
// the last being the engine's merged answer.
#include "ink_line.h"
#include "recognizer/recognition_engine.h"
#include "recognizer/shape_classifier.h"

#include <iostream>
#include <string>

using namespace lanmo::recognizer;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: hwfusion ZINNIA_MODEL SHAPE_MODEL < samples\n";
        return 2;
    }
    const RecognitionEngine zinnia(argv[1]);
    const ShapeClassifier shape(argv[2]);
    constexpr std::size_t kCandidates = 50;
    std::string line;
    while (std::getline(std::cin, line)) {
        const auto tab = line.find('\t');
        const auto [points, ends] = lanmo::hwtrain::ParseInkLine(line.substr(tab + 1));
        std::cout << line.substr(0, tab) << "\tz";
        for (const auto& c : zinnia.Classify(points, ends, kCandidates))
            std::cout << ' ' << c.character << ' ' << c.score;
        std::cout << "\ts";
        for (const auto& m : shape.Classify(ShapeFeatures(points, ends), kCandidates))
            std::cout << ' ' << m.character << ' ' << m.distance;
        std::cout << "\tm";
        for (const auto& c : zinnia.Recognize(points, ends, kCandidates))
            std::cout << ' ' << c;
        std::cout << '\n';
    }
    return 0;
}
