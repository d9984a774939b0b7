#pragma once

// The training tools' ink lines: strokes separated by '|', points "x,y"
// separated by spaces.

#include "recognizer/ink.h"
#include "recognizer/stroke_boundaries.h"

#include <sstream>
#include <string>

namespace lanmo::hwtrain {

struct InkLine {
    std::vector<recognizer::InkPoint> points;
    recognizer::StrokeEnds ends;
};

inline InkLine ParseInkLine(const std::string& text) {
    InkLine ink;
    std::stringstream strokes(text);
    std::string stroke;
    while (std::getline(strokes, stroke, '|')) {
        std::stringstream in(stroke);
        int x = 0, y = 0;
        char comma = 0;
        while (in >> x >> comma >> y)
            ink.points.push_back({x, y});
        ink.ends.push_back(ink.points.size());
    }
    return ink;
}

} // namespace lanmo::hwtrain
