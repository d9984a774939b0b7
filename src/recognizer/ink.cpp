#include "recognizer/ink.h"

namespace lanmo::recognizer {

std::optional<FlatInk> ParseRecognitionRequest(std::string_view body) {
    if (!body.starts_with(kRequestPrefix))
        return std::nullopt;
    FlatInk ink;
    ink.text = body.substr(kRequestPrefix.size());
    if (ink.text.empty())
        return std::nullopt;

    std::vector<int> numbers;
    std::size_t i = 0;
    while (true) {
        int value = 0;
        std::size_t digits = 0;
        while (i < ink.text.size() && ink.text[i] >= '0' && ink.text[i] <= '9') {
            value = value * 10 + (ink.text[i] - '0');
            ++i;
            // Three digits are enough for 0..182; more is out of range anyway.
            if (++digits > 3)
                return std::nullopt;
        }
        if (digits == 0 || value >= kPadSize)
            return std::nullopt;
        numbers.push_back(value);
        if (numbers.size() > 2 * kMaxInkPoints)
            return std::nullopt;
        if (i == ink.text.size())
            break;
        if (ink.text[i] != 'a')
            return std::nullopt;
        ++i;
    }
    if (numbers.size() % 2 != 0)
        return std::nullopt;
    ink.points.reserve(numbers.size() / 2);
    for (std::size_t k = 0; k < numbers.size(); k += 2)
        ink.points.push_back({numbers[k], numbers[k + 1]});
    return ink;
}

std::size_t InkTextLength(std::string_view ink, std::size_t pointCount) {
    if (pointCount == 0)
        return 0;
    // 2 * pointCount numbers are separated by 2 * pointCount - 1 letters "a".
    std::size_t separators = 0;
    for (std::size_t i = 0; i < ink.size(); ++i) {
        if (ink[i] == 'a' && ++separators == 2 * pointCount)
            return i;
    }
    return ink.size();
}

} // namespace lanmo::recognizer
