#pragma once

#include "text.h"

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace lanmo::dictgen {

// Ideographic description sequences (CJKVI IDS): how a character is put
// together from components. One sequence per character, the one for mainland
// forms where several are given.
class IdeographicDescriptions {
public:
    IdeographicDescriptions() = default;
    // An empty path gives an empty collection; a missing file throws.
    explicit IdeographicDescriptions(const std::filesystem::path& file);

    bool empty() const { return sequences_.empty(); }
    std::size_t size() const { return sequences_.size(); }
    // The sequence of c, or nullptr when there is none (or it is c itself).
    const Text* sequence(CodePoint c) const;
    // Every component that occurs in c's sequence, directly or through the
    // sequences of its components.
    std::vector<CodePoint> allComponents(CodePoint c) const;
    // The direct operands of c's sequence (first level only).
    std::vector<CodePoint> directComponents(CodePoint c) const;
    // The components that begin c in writing order, outermost first: the
    // first-written operand, its own first-written operand, and so on.
    std::vector<CodePoint> firstWrittenChain(CodePoint c) const;

    // Stroke digits of c built from the sequences of its components, in
    // writing order; empty when a component has no known strokes.
    std::string
    composeStrokes(CodePoint c,
                   const std::unordered_map<CodePoint, std::vector<std::string>>& known) const;

    // Writes the lines of the given characters and of every component they
    // use, in the source's own format (for a reduced copy of the data).
    static void writeSubset(const std::filesystem::path& source, const std::filesystem::path& out,
                            const std::vector<CodePoint>& characters);

    static bool isOperator(CodePoint c) { return c >= 0x2FF0 && c <= 0x2FFF; }
    static int arity(CodePoint op) { return (op == 0x2FF2 || op == 0x2FF3) ? 3 : 2; }

private:
    std::string composeNode(const Text& ids, std::size_t& pos,
                            const std::unordered_map<CodePoint, std::vector<std::string>>& known,
                            int depth) const;
    std::string
    strokesFromUsers(CodePoint c,
                     const std::unordered_map<CodePoint, std::vector<std::string>>& known) const;
    void chainFrom(const Text& ids, std::size_t pos, std::vector<CodePoint>& out, int depth) const;
    static std::size_t nodeEnd(const Text& ids, std::size_t pos);

    std::unordered_map<CodePoint, Text> sequences_;
    // Characters whose sequence begins with an operator and then the key
    // component: where a component's own strokes can be read off.
    std::unordered_map<CodePoint, std::vector<CodePoint>> firstOperandOf_;
};

} // namespace lanmo::dictgen
