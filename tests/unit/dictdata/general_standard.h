#pragma once

#include <QHash>
#include <QString>

namespace lanmo::dictdata {

// The General Standard table from Unihan's kTGH numbers, read apart from the
// generator: character -> level 1 (numbers 1–3500), 2 (to 6500) or 3 (to 8105).
const QHash<QString, int>& GeneralStandardLevels();

} // namespace lanmo::dictdata
