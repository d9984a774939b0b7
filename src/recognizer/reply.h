#pragma once

#include <string>
#include <vector>

namespace lanmo::recognizer {

// The reply body: {"s":"\u4e2d\u5fc3..."}, candidates best first, each UTF-16
// code unit as one lower-case \u escape, so the body is plain ASCII.
std::string FormatRecognitionReply(const std::vector<std::string>& candidatesUtf8);

} // namespace lanmo::recognizer
