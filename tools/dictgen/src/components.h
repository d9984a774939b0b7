#pragma once

#include "character_set.h"
#include "ids.h"

#include <map>
#include <string>
#include <vector>

namespace lanmo::dictgen {

struct Component {
    CodePoint character = 0;
    std::vector<std::string> strokes;
    bool radical = false;
    int heads = 0;         // characters that begin with it
    int standardHeads = 0; // those of them in the General Standard table
};

struct HeadedCharacter {
    CodePoint character = 0;
    std::string remainder; // stroke digits written after the component
};

struct ComponentData {
    std::vector<Component> components; // the key-grid components, radicals first
    // For every component, the characters it begins, with their further strokes.
    std::map<CodePoint, std::vector<HeadedCharacter>> headed;
    int minimumUses = 0;
};

// The radicals and the common components, and which characters each one
// begins. See tools/dictgen/README.md for how the list is made.
ComponentData buildComponents(const CharacterSet& set, const IdeographicDescriptions& ids);

} // namespace lanmo::dictgen
