#include "package.h"

#include <array>
#include <fstream>
#include <stdexcept>

namespace lanmo::dictgen {
namespace {

std::string lines(const LineTable& table) {
    std::string out;
    for (const auto& line : table) {
        out += toUtf8(line);
        out += '\n';
    }
    return out;
}

std::string nameValues(const NameValueTable& table) {
    std::string out;
    for (const auto& [name, value] : table.lines) {
        out += toUtf8(name);
        out += '=';
        out += toUtf8(value);
        out += '\n';
    }
    return out;
}

void write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

std::vector<std::string> writePackageEntries(const Package& package,
                                             const std::filesystem::path& directory) {
    // The remainders' values hold line breaks: their texts go back to back
    // into a store, and the index gives each one's length in bytes.
    std::string store;
    std::string index;
    for (const auto& [name, value] : package.radicalRemainders.lines) {
        const std::string text = toUtf8(value);
        store += text;
        index += toUtf8(name) + '=' + std::to_string(text.size()) + '\n';
    }
    const std::array<std::pair<const char*, std::string>, 16> entries = {{
        {"00-radical-remainders-store.txt", store},
        {"01-radical-remainders-index.txt", index},
        {"02-special-char-set-names.txt", lines(package.specialCharSetNames)},
        {"03-language-names.txt", lines(package.languageNames)},
        {"04-pinyin-syllables.txt", lines(package.pinyinSyllables)},
        {"05-special-char-sets.txt", lines(package.specialCharSets)},
        {"06-language-alphabets.txt", lines(package.languageAlphabets)},
        {"07-stroke-characters.txt", nameValues(package.strokeCharacters)},
        {"08-stroke-components.txt", nameValues(package.strokeComponents)},
        {"09-component-stroke-characters.txt", nameValues(package.componentStrokeCharacters)},
        {"10-radical-groups.txt", lines(package.radicalGroups)},
        {"11-radical-characters.txt", nameValues(package.radicalCharacters)},
        {"12-syllable-characters.txt", lines(package.syllableCharacters)},
        {"13-four-corner-characters.txt", nameValues(package.fourCornerCharacters)},
        {"14-follow-up-characters.txt", nameValues(package.followUpCharacters)},
        {"15-character-readings.txt", nameValues(package.characterReadings)},
    }};
    std::filesystem::create_directories(directory);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : entries) {
        write(directory / name, bytes);
        names.emplace_back(name);
    }
    return names;
}

} // namespace lanmo::dictgen
