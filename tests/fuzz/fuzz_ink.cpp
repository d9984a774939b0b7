// The body of a recognition request.

#include "recognizer/ink.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    if (const auto ink = lanmo::recognizer::ParseRecognitionRequest(body)) {
        // Whatever is accepted lies on the pad.
        for (const auto& point : ink->points)
            if (point.x < 0 || point.y < 0 || point.x >= lanmo::recognizer::kPadSize ||
                point.y >= lanmo::recognizer::kPadSize)
                __builtin_trap();
    }
    return 0;
}
