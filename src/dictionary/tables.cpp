#include "dictionary/tables.h"

namespace lanmo::dictionary {

void Tables::create() {
    SpecialCharSets = std::make_unique<LineList>();
    LanguageAlphabets = std::make_unique<LineList>();
    PinyinSyllables = std::make_unique<LineList>();
    SyllableCharacters = std::make_unique<LineList>();
    StrokeCharacters = std::make_unique<NameValueList>();
    StrokeComponents = std::make_unique<NameValueList>();
    ComponentStrokeCharacters = std::make_unique<NameValueList>();
    RadicalCharacters = std::make_unique<NameValueList>();
    RadicalGroups = std::make_unique<LineList>();
    FourCornerCharacters = std::make_unique<NameValueList>();
    FollowUpCharacters = std::make_unique<NameValueList>();
    RadicalRemainders = std::make_unique<NameValueList>();
    CharacterReadings = std::make_unique<NameValueList>();
}

void Tables::free() {
    SpecialCharSets.reset();
    LanguageAlphabets.reset();
    PinyinSyllables.reset();
    SyllableCharacters.reset();
    StrokeCharacters.reset();
    StrokeComponents.reset();
    ComponentStrokeCharacters.reset();
    RadicalCharacters.reset();
    RadicalGroups.reset();
    FourCornerCharacters.reset();
    FollowUpCharacters.reset();
    RadicalRemainders.reset();
    CharacterReadings.reset();
    SpecialCharSetNames.clear();
    LanguageNames.clear();
}

} // namespace lanmo::dictionary
