#pragma once

#include "dictionary/tables.h"

#include <QString>
#include <QStringList>

namespace lanmo::dictdata {

// The built package, loaded once per test process through the program's own
// loader.
const dictionary::Tables& BuiltTables();
QString PackageFile();

// Syllable offsets of the pinyin initials "abcdefghjklmnopqrstwxyz".
inline constexpr int kSyllableOffsets[24] = {0,   5,   21,  56,  79,  83,  93,  112,
                                             131, 145, 164, 189, 209, 235, 237, 254,
                                             268, 282, 317, 336, 345, 359, 374, 411};

// The whole characters (code points) of a value.
QStringList Characters(QStringView value);

} // namespace lanmo::dictdata
