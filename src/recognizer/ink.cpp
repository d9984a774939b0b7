#include "recognizer/ink.h"

namespace lanmo::recognizer {
namespace {

// Decimal numbers separated by single letters "a", each below `limit` and
// written without leading zeros beyond what `limit` allows; false for
// anything else or more than `maxCount` numbers.
bool ReadNumbers(std::string_view text, int limit, std::size_t maxCount,
                 std::vector<int>& numbers) {
    std::size_t maxDigits = 1;
    for (int largest = limit - 1; largest >= 10; largest /= 10)
        ++maxDigits;
    std::size_t i = 0;
    while (true) {
        int value = 0;
        std::size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i] - '0');
            ++i;
            if (++digits > maxDigits)
                return false;
        }
        if (digits == 0 || value >= limit)
            return false;
        numbers.push_back(value);
        if (numbers.size() > maxCount)
            return false;
        if (i == text.size())
            return true;
        if (text[i] != 'a')
            return false;
        ++i;
    }
}

} // namespace

std::optional<FlatInk> ParseRecognitionRequest(std::string_view body) {
    if (!body.starts_with(kRequestPrefix))
        return std::nullopt;
    FlatInk ink;
    ink.text = body.substr(kRequestPrefix.size());
    std::string_view endsText;
    const bool withEnds = ink.text.find(kStrokeEndsField) != std::string_view::npos;
    if (withEnds) {
        const std::size_t field = ink.text.find(kStrokeEndsField);
        endsText = ink.text.substr(field + kStrokeEndsField.size());
        ink.text = ink.text.substr(0, field);
    }
    if (ink.text.empty())
        return std::nullopt;

    std::vector<int> numbers;
    if (!ReadNumbers(ink.text, kPadSize, 2 * kMaxInkPoints, numbers) || numbers.size() % 2 != 0)
        return std::nullopt;
    ink.points.reserve(numbers.size() / 2);
    for (std::size_t k = 0; k < numbers.size(); k += 2)
        ink.points.push_back({numbers[k], numbers[k + 1]});

    if (withEnds) {
        std::vector<int> ends;
        if (!ReadNumbers(endsText, int(kMaxInkPoints) + 1, kMaxStrokes, ends))
            return std::nullopt;
        ink.ends.emplace();
        for (const int end : ends) {
            if (end <= 0 || (!ink.ends->empty() && std::size_t(end) <= ink.ends->back()))
                return std::nullopt; // strokes have a point at least
            ink.ends->push_back(std::size_t(end));
        }
        if (ink.ends->back() != ink.points.size())
            return std::nullopt;
    }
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
