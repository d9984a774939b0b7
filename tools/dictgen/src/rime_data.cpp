#include "rime_data.h"

#include "source_files.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace lanmo::dictgen {
namespace {

// Rime dictionaries start with a YAML header ended by "...".
class DictBody {
public:
    bool accept(std::string_view line) {
        if (!inBody_) {
            inBody_ = line == "...";
            return false;
        }
        return !line.empty() && line.front() != '#';
    }

private:
    bool inBody_ = false;
};

double parseNumber(std::string_view s) {
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc() ? value : -1;
}

} // namespace

std::unordered_map<CodePoint, std::vector<std::string>>
readStrokeSequences(const std::filesystem::path& strokeDict) {
    std::unordered_map<CodePoint, std::vector<std::string>> out;
    DictBody body;
    forEachLine(strokeDict, [&](std::string_view line) {
        if (!body.accept(line))
            return;
        const auto f = split(line, '\t');
        if (f.size() < 2)
            return;
        const Text word = fromUtf8(f[0]);
        if (word.size() != 1)
            return;
        std::string digits;
        for (char letter : f[1]) {
            const auto at = std::string_view("hspnz").find(letter);
            if (at == std::string_view::npos)
                return; // not a stroke code; skip the line
            digits += static_cast<char>('1' + at);
        }
        if (digits.empty())
            return;
        auto& sequences = out[word.front()];
        if (std::find(sequences.begin(), sequences.end(), digits) == sequences.end())
            sequences.push_back(digits);
    });
    if (out.empty())
        throw std::runtime_error("no stroke sequences in " + strokeDict.string());
    return out;
}

std::unordered_map<CodePoint, std::vector<Reading>>
readLunaReadings(const std::filesystem::path& lunaDict) {
    std::unordered_map<CodePoint, std::vector<Reading>> out;
    DictBody body;
    forEachLine(lunaDict, [&](std::string_view line) {
        if (!body.accept(line))
            return;
        const auto f = split(line, '\t');
        if (f.size() < 2)
            return;
        const Text word = fromUtf8(f[0]);
        if (word.size() != 1)
            return;
        Reading reading;
        reading.syllable = std::string(f[1]);
        if (f.size() >= 3 && f[2].ends_with('%'))
            reading.percent = parseNumber(f[2].substr(0, f[2].size() - 1));
        out[word.front()].push_back(std::move(reading));
    });
    if (out.empty())
        throw std::runtime_error("no readings in " + lunaDict.string());
    return out;
}

std::vector<Word> readEssay(const std::filesystem::path& essay) {
    std::vector<Word> out;
    forEachLine(essay, [&](std::string_view line) {
        const auto f = split(line, '\t');
        if (f.size() < 2)
            return;
        const double weight = parseNumber(trim(f[1]));
        if (weight <= 0)
            return;
        out.push_back({fromUtf8(f[0]), weight});
    });
    if (out.empty())
        throw std::runtime_error("no words in " + essay.string());
    return out;
}

} // namespace lanmo::dictgen
