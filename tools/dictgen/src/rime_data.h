#pragma once

#include "text.h"

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace lanmo::dictgen {

// rime-data-stroke: the stroke sequences of each character, h s p n z turned
// into the stroke digits 1 to 5.
std::unordered_map<CodePoint, std::vector<std::string>>
readStrokeSequences(const std::filesystem::path& strokeDict);

struct Reading {
    std::string syllable; // toneless, ü written v
    double percent = -1;  // share given by the dictionary, -1 when none
};
// rime-data-luna-pinyin: readings of single characters with their shares.
std::unordered_map<CodePoint, std::vector<Reading>>
readLunaReadings(const std::filesystem::path& lunaDict);

struct Word {
    Text text;
    double weight = 0;
};
// rime-essay: words with their corpus weights.
std::vector<Word> readEssay(const std::filesystem::path& essay);

} // namespace lanmo::dictgen
