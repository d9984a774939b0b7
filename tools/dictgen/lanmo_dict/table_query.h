#pragma once

#include "dictionary/tables.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lanmo::dictgen {

// Answers the query tool's questions on loaded tables. Table names are those
// of the tables in the panel's vocabulary ("StrokeCharacters", ...). Every
// answer is empty (std::nullopt) for an unknown table, a name no line
// carries or a line past the end.
class TableQuery {
public:
    explicit TableQuery(const dictionary::Tables& tables) : tables_(tables) {}

    static QStringList tableNames();
    std::optional<QString> get(const QString& table, const QString& name) const;
    std::optional<QString> line(const QString& table, int number) const;
    std::optional<int> count(const QString& table) const;

private:
    const dictionary::LineList* list(const QString& table) const;
    const dictionary::NameValueList* nameValues(const QString& table) const;
    std::optional<QStringList> text(const QString& table) const;

    const dictionary::Tables& tables_;
};

} // namespace lanmo::dictgen
