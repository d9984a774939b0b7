#pragma once

#include <QString>
#include <QStringView>

namespace lanmo::dictionary {
class NameValueList;
}

namespace lanmo::lookup {

// What the pointer resting on a character shows: the character, its readings
// (most used first) and stroke count, or a symbol's name. Empty for a cell
// that is not one character, and when the package brought no readings.
QString CharacterTip(const dictionary::NameValueList& readings, QStringView cell);

} // namespace lanmo::lookup
