#include "table_query.h"

namespace lanmo::dictgen {

QStringList TableQuery::tableNames() {
    return {"RadicalRemainders",    "SpecialCharSetNames", "LanguageNames",
            "PinyinSyllables",      "SpecialCharSets",     "LanguageAlphabets",
            "StrokeCharacters",     "StrokeComponents",    "ComponentStrokeCharacters",
            "RadicalGroups",        "RadicalCharacters",   "SyllableCharacters",
            "FourCornerCharacters", "FollowUpCharacters",  "CharacterReadings"};
}

const dictionary::NameValueList* TableQuery::nameValues(const QString& table) const {
    if (table == "RadicalRemainders")
        return tables_.RadicalRemainders.get();
    if (table == "StrokeCharacters")
        return tables_.StrokeCharacters.get();
    if (table == "StrokeComponents")
        return tables_.StrokeComponents.get();
    if (table == "ComponentStrokeCharacters")
        return tables_.ComponentStrokeCharacters.get();
    if (table == "RadicalCharacters")
        return tables_.RadicalCharacters.get();
    if (table == "FourCornerCharacters")
        return tables_.FourCornerCharacters.get();
    if (table == "FollowUpCharacters")
        return tables_.FollowUpCharacters.get();
    if (table == "CharacterReadings")
        return tables_.CharacterReadings.get();
    return nullptr;
}

const dictionary::LineList* TableQuery::list(const QString& table) const {
    if (const auto* nv = nameValues(table))
        return nv;
    if (table == "PinyinSyllables")
        return tables_.PinyinSyllables.get();
    if (table == "SpecialCharSets")
        return tables_.SpecialCharSets.get();
    if (table == "LanguageAlphabets")
        return tables_.LanguageAlphabets.get();
    if (table == "RadicalGroups")
        return tables_.RadicalGroups.get();
    if (table == "SyllableCharacters")
        return tables_.SyllableCharacters.get();
    return nullptr;
}

// The two drop-down texts are held as plain strings, one item a line.
std::optional<QStringList> TableQuery::text(const QString& table) const {
    const QString* t = table == "SpecialCharSetNames" ? &tables_.SpecialCharSetNames
                       : table == "LanguageNames"     ? &tables_.LanguageNames
                                                      : nullptr;
    if (!t)
        return std::nullopt;
    QString normalized = *t;
    normalized.replace("\r\n", "\n").replace('\r', '\n');
    if (normalized.endsWith('\n'))
        normalized.chop(1);
    return normalized.isEmpty() ? QStringList() : normalized.split('\n');
}

std::optional<QString> TableQuery::get(const QString& table, const QString& name) const {
    const auto* nv = nameValues(table);
    if (!nv)
        return std::nullopt;
    const QStringView value = nv->value(name);
    if (value.isEmpty())
        return std::nullopt;
    return value.toString();
}

std::optional<QString> TableQuery::line(const QString& table, int number) const {
    if (number < 0)
        return std::nullopt;
    if (const auto lines = text(table))
        return number < lines->size() ? std::optional(lines->at(number)) : std::nullopt;
    const auto* l = list(table);
    if (!l || number >= l->count())
        return std::nullopt;
    return l->line(number).toString();
}

std::optional<int> TableQuery::count(const QString& table) const {
    if (const auto lines = text(table))
        return static_cast<int>(lines->size());
    const auto* l = list(table);
    if (!l)
        return std::nullopt;
    return l->count();
}

} // namespace lanmo::dictgen
