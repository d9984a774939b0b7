#pragma once

#include "dictionary/line_list.h"
#include "dictionary/name_value_list.h"

#include <QString>

#include <memory>

namespace lanmo::dictionary {

// The panel's whole lookup data: thirteen tables and two texts, filled once by
// the loader and only read afterwards. Created empty by the application
// module, which also frees them, in creation order.
struct Tables {
    std::unique_ptr<LineList> SpecialCharSets;
    std::unique_ptr<LineList> LanguageAlphabets;
    std::unique_ptr<LineList> PinyinSyllables;
    std::unique_ptr<LineList> SyllableCharacters;
    std::unique_ptr<NameValueList> StrokeCharacters;
    std::unique_ptr<NameValueList> StrokeComponents;
    std::unique_ptr<NameValueList> ComponentStrokeCharacters;
    std::unique_ptr<NameValueList> RadicalCharacters;
    std::unique_ptr<LineList> RadicalGroups;
    std::unique_ptr<NameValueList> FourCornerCharacters;
    std::unique_ptr<NameValueList> FollowUpCharacters;
    std::unique_ptr<NameValueList> RadicalRemainders;
    // Code point in hex -> "readings|strokes|name" (tool tips); empty when
    // the package has no such entry.
    std::unique_ptr<NameValueList> CharacterReadings;

    // Items of the two drop-down lists of the character mode.
    QString SpecialCharSetNames;
    QString LanguageNames;

    // Creates all thirteen, empty, in the order above.
    void create();
    // Frees them in the same order.
    void free();
    bool created() const { return CharacterReadings != nullptr; }
};

} // namespace lanmo::dictionary
