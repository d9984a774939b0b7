#include "lookup/grid_model.h"

#include <algorithm>

namespace lanmo::lookup {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent), cells_(1) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : geometry_.rows;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : geometry_.columns;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cell(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridModel::setGeometry(const GridGeometry& wanted) {
    GridGeometry g = wanted;
    g.columns = std::max(g.columns, 1);
    g.rows = std::max(g.rows, 1);
    if (g == geometry_)
        return;
    const bool resized = g.rows != geometry_.rows || g.columns != geometry_.columns;
    if (resized) {
        beginResetModel();
        geometry_ = g;
        cells_.assign(std::size_t(g.rows) * std::size_t(g.columns), QString());
        endResetModel();
    } else {
        geometry_ = g;
    }
    emit geometryChanged();
}

void GridModel::setRows(int rows) {
    GridGeometry g = geometry_;
    g.rows = rows;
    setGeometry(g);
}

int GridModel::indexOf(int row, int column) const {
    if (row < 0 || column < 0 || row >= geometry_.rows || column >= geometry_.columns)
        return -1;
    return row * geometry_.columns + column;
}

QString GridModel::cell(int row, int column) const {
    const int i = indexOf(row, column);
    return i < 0 ? QString() : cells_[std::size_t(i)];
}

void GridModel::setCells(std::vector<QString> cells) {
    const std::size_t n = cells_.size();
    cells.resize(n);
    cells_ = std::move(cells);
    emit dataChanged(index(0, 0), index(geometry_.rows - 1, geometry_.columns - 1),
                     {Qt::DisplayRole});
}

void GridModel::setCell(int row, int column, const QString& text) {
    const int i = indexOf(row, column);
    if (i < 0)
        return;
    cells_[std::size_t(i)] = text;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

void GridModel::clearCells() {
    setCells({});
}

void GridModel::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    emit visibleChanged();
}

void GridModel::select(int row, int column) {
    selectedRow_ = row;
    selectedColumn_ = column;
    emit selectionChanged();
}

} // namespace lanmo::lookup
