#pragma once

#include "dictionary/line_list.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace lanmo::dictionary {

// Lines of the form name "=" value. The name is the text before the first
// "="; lookups are hashed and ignore letter case; the last line carrying a
// name wins; a missing name gives the empty value.
class NameValueList : public LineList {
public:
    // Value of the named line, or empty. Valid until the list changes.
    QStringView value(QStringView name) const;
    // The name and value of line i (out of range throws std::out_of_range).
    QStringView nameAt(int i) const;
    QStringView valueAt(int i) const;

protected:
    void changed() override;

private:
    void buildIndex() const;
    int find(QStringView name) const;
    bool hasName(std::size_t i, QStringView name) const;

    // Open addressing over line numbers + 1; 0 marks a free slot. Built on the
    // first lookup after a change.
    mutable std::vector<std::int32_t> slots_;
    mutable bool indexed_ = false;
};

} // namespace lanmo::dictionary
