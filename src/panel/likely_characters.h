#pragma once

#include <QString>
#include <QStringView>

namespace lanmo::lookup {
class GridModel;
}

namespace lanmo::panel {

// The characters a click on the grid may type next: every cell that holds
// one whole character, in reading order. Cells of other texts (a syllable
// beside its character) type nothing and are left out.
QString LikelyCharacters(const lanmo::lookup::GridModel& grid);

// A cell that types one whole character (a surrogate pair counts as one).
bool IsOneCharacter(QStringView cell);

} // namespace lanmo::panel
