#include "symbol_names.h"

#include <fstream>
#include <regex>

namespace lanmo::dictgen {
namespace {

std::string unescapeXml(std::string text) {
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : kEntities)
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string_view(entity).size(), plain);
    return text;
}

} // namespace

std::unordered_map<CodePoint, std::string>
readChineseSymbolNames(const std::filesystem::path& annotations) {
    std::unordered_map<CodePoint, std::string> names;
    std::ifstream in(annotations);
    // One annotation a line; "tts" is the name, the others are keywords.
    static const std::regex kTts(R"re(<annotation cp="([^"]+)" type="tts">([^<]+)</annotation>)re");
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        if (!std::regex_search(line, match, kTts))
            continue;
        const Text cp = fromUtf8(unescapeXml(match[1].str()));
        if (cp.size() == 1) // sequences (flags, keycaps) are no grid cell
            names.emplace(cp.front(), unescapeXml(match[2].str()));
    }
    return names;
}

} // namespace lanmo::dictgen
