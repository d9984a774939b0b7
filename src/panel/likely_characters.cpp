#include "panel/likely_characters.h"

#include "lookup/grid_model.h"

namespace lanmo::panel {

QString LikelyCharacters(const lanmo::lookup::GridModel& grid) {
    QString likely;
    const auto& g = grid.geometry();
    for (int row = 0; row < g.rows; ++row) {
        for (int column = 0; column < g.columns; ++column) {
            const QStringView cell = grid.cellView(row, column);
            const bool one = cell.size() == 1 ? !cell.front().isSurrogate()
                                              : cell.size() == 2 && cell.front().isHighSurrogate();
            if (one)
                likely += cell;
        }
    }
    return likely;
}

} // namespace lanmo::panel
