// hwfeatures: the shape features of ink, for training. Reads one sample per
// line, strokes separated by '|', points "x,y" separated by spaces (anything
// before a tab is ignored), and writes each sample's features as
// little-endian float32 to standard output.
#include "ink_line.h"
#include "recognizer/shape_features.h"

#include <cstdio>
#include <iostream>
#include <string>

using namespace lanmo::recognizer;

int main() {
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (const auto tab = line.find('\t'); tab != std::string::npos)
            line.erase(0, tab + 1);
        const auto [points, ends] = lanmo::hwtrain::ParseInkLine(line);
        const ShapeFeatureVector features = ShapeFeatures(points, ends);
        std::fwrite(features.data(), sizeof(float), features.size(), stdout);
    }
    return 0;
}
