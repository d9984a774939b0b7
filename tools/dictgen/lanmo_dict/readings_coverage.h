#pragma once

#include <QString>

namespace lanmo::dictionary {
class NameValueList;
}

// How many of the General Standard table's characters (Unihan kTGH) the
// readings table gives a reading and a stroke count, and which lack one:
// "8105 of 8105".
QString ReadingsCoverage(const lanmo::dictionary::NameValueList& readings);
