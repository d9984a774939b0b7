#include "ids.h"

#include "source_files.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

namespace lanmo::dictgen {
namespace {

// The sequence for mainland forms: the first alternative tagged with G, else
// the first one without a tag, else the first one.
Text chooseSequence(const std::vector<std::string_view>& fields) {
    std::string_view chosen;
    std::string_view untagged;
    for (std::size_t i = 2; i < fields.size(); ++i) {
        const auto f = fields[i];
        const auto bracket = f.find('[');
        if (bracket == std::string_view::npos) {
            if (untagged.empty())
                untagged = f;
            continue;
        }
        if (chosen.empty() && f.substr(bracket).find('G') != std::string_view::npos)
            chosen = f.substr(0, bracket);
    }
    if (chosen.empty())
        chosen = untagged;
    if (chosen.empty() && fields.size() > 2)
        chosen = fields[2].substr(0, fields[2].find('['));
    return fromUtf8(chosen);
}

bool isWrittenLast(CodePoint c) {
    // 辶 and 廴 close a character: written after what they surround.
    return c == U'辶' || c == U'廴' || c == 0x2ECC || c == 0x2ECD || c == 0x2ECE;
}

} // namespace

IdeographicDescriptions::IdeographicDescriptions(const std::filesystem::path& file) {
    if (file.empty())
        return;
    forEachLine(file, [this](std::string_view line) {
        if (!line.starts_with("U+"))
            return;
        const auto fields = split(line, '\t');
        if (fields.size() < 3)
            return;
        const CodePoint c = parseCodePoint(fields[0]);
        Text ids = chooseSequence(fields);
        if (c == 0 || ids.empty() || (ids.size() == 1 && ids.front() == c))
            return;
        sequences_.emplace(c, std::move(ids));
    });
    if (sequences_.empty())
        throw std::runtime_error("no ideographic description sequences in " + file.string());
    for (const auto& [c, ids] : sequences_)
        if (ids.size() == 3 && isOperator(ids[0]) && arity(ids[0]) == 2 && !isOperator(ids[1]) &&
            !isOperator(ids[2]))
            firstOperandOf_[ids[1]].push_back(c);
}

const Text* IdeographicDescriptions::sequence(CodePoint c) const {
    const auto it = sequences_.find(c);
    return it == sequences_.end() ? nullptr : &it->second;
}

std::vector<CodePoint> IdeographicDescriptions::directComponents(CodePoint c) const {
    std::vector<CodePoint> out;
    if (const Text* ids = sequence(c)) {
        // Direct operands are those at nesting depth one: track how many
        // operands each open operator still needs.
        std::vector<int> open;
        for (CodePoint p : *ids) {
            const bool top = open.size() == 1;
            if (isOperator(p)) {
                if (!open.empty())
                    --open.back();
                open.push_back(arity(p));
            } else {
                if (top && p != c)
                    out.push_back(p);
                if (!open.empty())
                    --open.back();
            }
            while (!open.empty() && open.back() == 0)
                open.pop_back();
        }
    }
    return out;
}

std::vector<CodePoint> IdeographicDescriptions::allComponents(CodePoint c) const {
    std::vector<CodePoint> out;
    std::set<CodePoint> seen{c};
    std::vector<std::pair<CodePoint, int>> todo{{c, 0}};
    while (!todo.empty()) {
        const auto [next, depth] = todo.back();
        todo.pop_back();
        const Text* ids = sequence(next);
        if (!ids || depth > 6)
            continue;
        for (CodePoint p : *ids) {
            if (isOperator(p) || !seen.insert(p).second)
                continue;
            out.push_back(p);
            todo.emplace_back(p, depth + 1);
        }
    }
    return out;
}

std::size_t IdeographicDescriptions::nodeEnd(const Text& ids, std::size_t pos) {
    int needed = 1;
    while (pos < ids.size() && needed > 0) {
        const CodePoint p = ids[pos++];
        needed += isOperator(p) ? arity(p) - 1 : -1;
    }
    return pos;
}

void IdeographicDescriptions::chainFrom(const Text& ids, std::size_t pos,
                                        std::vector<CodePoint>& out, int depth) const {
    if (pos >= ids.size() || depth > 8)
        return;
    const CodePoint p = ids[pos];
    if (!isOperator(p)) {
        if (std::find(out.begin(), out.end(), p) != out.end())
            return;
        out.push_back(p);
        if (const Text* own = sequence(p))
            chainFrom(*own, 0, out, depth + 1);
        return;
    }
    const std::size_t first = pos + 1;
    const std::size_t second = nodeEnd(ids, first);
    const bool firstWrittenLast =
        p == 0x2FF6 || (p == 0x2FFA && first < ids.size() && isWrittenLast(ids[first]));
    chainFrom(ids, firstWrittenLast ? second : first, out, depth + 1);
}

std::vector<CodePoint> IdeographicDescriptions::firstWrittenChain(CodePoint c) const {
    std::vector<CodePoint> out;
    if (const Text* ids = sequence(c))
        chainFrom(*ids, 0, out, 0);
    return out;
}

std::string IdeographicDescriptions::composeNode(
    const Text& ids, std::size_t& pos,
    const std::unordered_map<CodePoint, std::vector<std::string>>& known, int depth) const {
    if (pos >= ids.size() || depth > 8)
        return {};
    const CodePoint p = ids[pos++];
    if (!isOperator(p)) {
        if (const auto it = known.find(p); it != known.end() && !it->second.empty())
            return it->second.front();
        if (sequence(p))
            return composeStrokes(p, known);
        return strokesFromUsers(p, known);
    }
    std::vector<std::string> parts;
    std::vector<CodePoint> heads;
    for (int i = 0; i < arity(p); ++i) {
        heads.push_back(pos < ids.size() ? ids[pos] : 0);
        parts.push_back(composeNode(ids, pos, known, depth + 1));
        if (parts.back().empty())
            return {};
    }
    // Bottom-open enclosures (凵) and the closing strokes 辶 廴 come last.
    const bool reverse = p == 0x2FF6 || (p == 0x2FFA && isWrittenLast(heads.front()));
    std::string out;
    if (reverse)
        for (auto it = parts.rbegin(); it != parts.rend(); ++it)
            out += *it;
    else
        for (const auto& part : parts)
            out += part;
    return out;
}

// A component without strokes of its own and without parts (𭕄, the top of
// 学): take a character made of it and one known part, written in that order,
// and cut the known part's strokes off the character's. The answer most
// characters agree on wins.
std::string IdeographicDescriptions::strokesFromUsers(
    CodePoint c, const std::unordered_map<CodePoint, std::vector<std::string>>& known) const {
    const auto users = firstOperandOf_.find(c);
    if (users == firstOperandOf_.end())
        return {};
    std::map<std::string, int> votes;
    for (CodePoint user : users->second) {
        const Text& ids = sequences_.at(user);
        if (ids[0] == 0x2FF6 || ids[0] == 0x2FFA)
            continue; // written in the other order
        const auto whole = known.find(user);
        const auto rest = known.find(ids[2]);
        if (whole == known.end() || rest == known.end())
            continue;
        const std::string& w = whole->second.front();
        const std::string& r = rest->second.front();
        if (w.size() > r.size() && w.ends_with(r))
            ++votes[w.substr(0, w.size() - r.size())];
    }
    std::string best;
    int most = 0;
    for (const auto& [strokes, n] : votes)
        if (n > most) {
            best = strokes;
            most = n;
        }
    return best;
}

std::string IdeographicDescriptions::composeStrokes(
    CodePoint c, const std::unordered_map<CodePoint, std::vector<std::string>>& known) const {
    const Text* ids = sequence(c);
    if (!ids)
        return {};
    std::size_t pos = 0;
    std::string out = composeNode(*ids, pos, known, 0);
    return pos == ids->size() ? out : std::string();
}

void IdeographicDescriptions::writeSubset(const std::filesystem::path& source,
                                          const std::filesystem::path& out,
                                          const std::vector<CodePoint>& characters) {
    std::map<CodePoint, std::string> lines;
    std::vector<std::string> header;
    forEachLine(source, [&](std::string_view line) {
        if (line.starts_with("#")) {
            header.emplace_back(line);
            return;
        }
        const auto fields = split(line, '\t');
        if (fields.size() >= 3)
            lines.emplace(parseCodePoint(fields[0]), std::string(line));
    });
    std::set<CodePoint> wanted;
    std::vector<CodePoint> todo(characters.begin(), characters.end());
    while (!todo.empty()) {
        const CodePoint c = todo.back();
        todo.pop_back();
        const auto it = lines.find(c);
        if (it == lines.end() || !wanted.insert(c).second)
            continue;
        const auto fields = split(it->second, '\t');
        for (std::size_t i = 2; i < fields.size(); ++i)
            for (CodePoint p : fromUtf8(fields[i]))
                if (!isOperator(p) && p > 0x7F)
                    todo.push_back(p);
    }
    std::ofstream file(out, std::ios::binary);
    for (const auto& h : header)
        file << h << '\n';
    for (CodePoint c : wanted)
        file << lines[c] << '\n';
    if (!file)
        throw std::runtime_error("cannot write " + out.string());
}

} // namespace lanmo::dictgen
