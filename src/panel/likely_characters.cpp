#include "panel/likely_characters.h"

#include "lookup/grid_model.h"

namespace lanmo::panel {

QString LikelyCharacters(const lanmo::lookup::GridModel& grid) {
    QString likely;
    const auto& g = grid.geometry();
    for (int row = 0; row < g.rows; ++row) {
        for (int column = 0; column < g.columns; ++column) {
            const QStringView cell = grid.cellView(row, column);
            if (IsOneCharacter(cell))
                likely += cell;
        }
    }
    return likely;
}

bool IsOneCharacter(QStringView cell) {
    return cell.size() == 1 ? !cell.front().isSurrogate()
                            : cell.size() == 2 && cell.front().isHighSurrogate();
}

} // namespace lanmo::panel
