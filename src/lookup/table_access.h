#pragma once

#include "dictionary/line_list.h"
#include "dictionary/name_value_list.h"

#include <QStringView>

#include <memory>

namespace lanmo::lookup {

// Reads that never leave a list: a missing table, name or line gives the
// empty text, the same as a key that no table holds.
inline QStringView ValueOf(const std::unique_ptr<dictionary::NameValueList>& table,
                           QStringView name) {
    return table ? table->value(name) : QStringView();
}

inline QStringView LineOf(const std::unique_ptr<dictionary::LineList>& table, int line) {
    if (!table || line < 0 || line >= table->count())
        return {};
    return table->line(line);
}

inline int LineCount(const std::unique_ptr<dictionary::LineList>& table) {
    return table ? table->count() : 0;
}

} // namespace lanmo::lookup
