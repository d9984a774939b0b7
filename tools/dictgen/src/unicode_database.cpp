#include "unicode_database.h"

#include "source_files.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace lanmo::dictgen {
namespace {

// The Unihan fields the tables use; everything else is skipped while reading.
constexpr std::array kUnihanFields = {
    std::string_view("kRSUnicode"),         std::string_view("kTotalStrokes"),
    std::string_view("kFourCornerCode"),    std::string_view("kTGH"),
    std::string_view("kMandarin"),          std::string_view("kHanyuPinyin"),
    std::string_view("kXHC1983"),           std::string_view("kTGHZ2013"),
    std::string_view("kAccountingNumeric"), std::string_view("kPrimaryNumeric"),
    std::string_view("kOtherNumeric"),      std::string_view("kSimplifiedVariant"),
    std::string_view("kSemanticVariant"),   std::string_view("kZVariant"),
};

constexpr std::array kUnihanFiles = {
    "Unihan_IRGSources.txt.bz2",    "Unihan_DictionaryLikeData.txt.bz2",
    "Unihan_OtherMappings.txt.bz2", "Unihan_Readings.txt.bz2",
    "Unihan_NumericValues.txt.bz2", "Unihan_Variants.txt.bz2",
};

std::vector<CodePoint> parseCodePoints(std::string_view text) {
    std::vector<CodePoint> out;
    for (auto field : split(trim(text), ' '))
        if (!field.empty())
            out.push_back(parseCodePoint(field));
    return out;
}

} // namespace

UnicodeDatabase::UnicodeDatabase(const std::filesystem::path& directory) {
    readUnicodeData(directory / "UnicodeData.txt");
    readBlocks(directory / "Blocks.txt");
    readIdeographic(directory / "PropList.txt");
    readRadicals(directory / "CJKRadicals.txt");
    for (const char* file : kUnihanFiles)
        readUnihan(directory / file);
}

void UnicodeDatabase::readUnicodeData(const std::filesystem::path& file) {
    forEachLine(file, [this](std::string_view line) {
        const auto f = split(line, ';');
        if (f.size() < 15)
            return;
        const CodePoint c = parseCodePoint(f[0]);
        if (f[1].starts_with("<"))
            return; // ranges and controls carry no usable name
        UnicodeCharacter info;
        info.name = std::string(f[1]);
        info.category = std::string(f[2]);
        auto decomposition = trim(f[5]);
        if (decomposition.starts_with("<")) {
            const auto close = decomposition.find('>');
            info.decompositionTag = std::string(decomposition.substr(0, close + 1));
            decomposition.remove_prefix(close + 1);
        }
        info.decomposition = parseCodePoints(decomposition);
        info.numericValue = std::string(f[8]);
        info.uppercase = f[12].empty() ? 0 : parseCodePoint(f[12]);
        if (info.decompositionTag.empty() && info.decomposition.size() == 2)
            compositions_.emplace(std::pair(info.decomposition[0], info.decomposition[1]), c);
        byName_.emplace(info.name, c);
        characters_.emplace(c, std::move(info));
    });
    if (characters_.empty())
        throw std::runtime_error("no characters in " + file.string());
}

void UnicodeDatabase::readBlocks(const std::filesystem::path& file) {
    forEachLine(file, [this](std::string_view line) {
        if (line.empty() || line.front() == '#')
            return;
        const auto semicolon = line.find(';');
        const auto dots = line.find("..");
        if (semicolon == std::string_view::npos || dots == std::string_view::npos)
            return;
        blocks_.push_back({std::string(trim(line.substr(semicolon + 1))),
                           parseCodePoint(line.substr(0, dots)),
                           parseCodePoint(line.substr(dots + 2, semicolon - dots - 2))});
    });
}

void UnicodeDatabase::readIdeographic(const std::filesystem::path& file) {
    forEachLine(file, [this](std::string_view line) {
        const auto f = split(line, ';');
        if (f.size() < 2 || !trim(f[1]).starts_with("Ideographic"))
            return;
        const auto range = trim(f[0]);
        const auto dots = range.find("..");
        const CodePoint first = parseCodePoint(range.substr(0, dots));
        const CodePoint last =
            dots == std::string_view::npos ? first : parseCodePoint(range.substr(dots + 2));
        for (CodePoint c = first; c <= last; ++c)
            ideographic_.insert(c);
    });
}

void UnicodeDatabase::readRadicals(const std::filesystem::path& file) {
    forEachLine(file, [this](std::string_view line) {
        if (line.empty() || line.front() == '#')
            return;
        const auto f = split(line, ';');
        if (f.size() < 3)
            return;
        radicals_.push_back({std::string(trim(f[0])), parseCodePoint(f[2])});
    });
    if (radicals_.size() < 214)
        throw std::runtime_error("too few radicals in " + file.string());
}

void UnicodeDatabase::readUnihan(const std::filesystem::path& file) {
    forEachLine(file, [this](std::string_view line) {
        if (!line.starts_with("U+"))
            return;
        const auto f = split(line, '\t');
        if (f.size() < 3)
            return;
        if (std::find(kUnihanFields.begin(), kUnihanFields.end(), f[1]) == kUnihanFields.end())
            return;
        unihan_[parseCodePoint(f[0])].emplace(std::string(f[1]), std::string(f[2]));
    });
}

const UnicodeCharacter* UnicodeDatabase::character(CodePoint c) const {
    const auto it = characters_.find(c);
    return it == characters_.end() ? nullptr : &it->second;
}

CodePoint UnicodeDatabase::named(std::string_view name) const {
    const auto it = byName_.find(std::string(name));
    return it == byName_.end() ? 0 : it->second;
}

CodePoint UnicodeDatabase::composed(CodePoint base, CodePoint mark) const {
    const auto it = compositions_.find({base, mark});
    return it == compositions_.end() ? 0 : it->second;
}

std::vector<CodePoint> UnicodeDatabase::block(std::string_view name) const {
    for (const auto& b : blocks_) {
        if (b.name != name)
            continue;
        std::vector<CodePoint> out;
        for (auto it = characters_.lower_bound(b.first);
             it != characters_.end() && it->first <= b.last; ++it)
            out.push_back(it->first);
        return out;
    }
    throw std::runtime_error("no Unicode block named " + std::string(name));
}

const std::string* UnicodeDatabase::unihan(CodePoint c, std::string_view field) const {
    const auto it = unihan_.find(c);
    if (it == unihan_.end())
        return nullptr;
    const auto value = it->second.find(field);
    return value == it->second.end() ? nullptr : &value->second;
}

std::vector<CodePoint> UnicodeDatabase::withUnihanField(std::string_view field) const {
    std::vector<CodePoint> out;
    for (const auto& [c, fields] : unihan_)
        if (fields.contains(field))
            out.push_back(c);
    return out;
}

} // namespace lanmo::dictgen
