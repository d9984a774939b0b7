// hwfeatures: the shape features of ink, for training. Reads one sample per
// line, strokes separated by '|', points "x,y" separated by spaces (anything
// before a tab is ignored), and writes each sample's features as
// little-endian float32 to standard output.
#include "recognizer/shape_features.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

using namespace lanmo::recognizer;

int main() {
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (const auto tab = line.find('\t'); tab != std::string::npos)
            line.erase(0, tab + 1);
        std::vector<InkPoint> points;
        StrokeEnds ends;
        std::stringstream strokes(line);
        std::string stroke;
        while (std::getline(strokes, stroke, '|')) {
            std::stringstream in(stroke);
            int x = 0, y = 0;
            char comma = 0;
            while (in >> x >> comma >> y)
                points.push_back({x, y});
            ends.push_back(points.size());
        }
        const ShapeFeatureVector features = ShapeFeatures(points, ends);
        std::fwrite(features.data(), sizeof(float), features.size(), stdout);
    }
    return 0;
}
