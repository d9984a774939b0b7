#include "lookup/grid_model.h"

#include "lookup/characters.h"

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
    if (role == Qt::ToolTipRole && tip_)
        if (QString tip = tip_(index.row(), index.column()); !tip.isEmpty())
            return tip;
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
        text_.resize(0);
        cells_.assign(std::size_t(g.rows) * std::size_t(g.columns), Span{});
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

QStringView GridModel::cellView(int row, int column) const {
    const int i = indexOf(row, column);
    if (i < 0)
        return {};
    const Span& span = cells_[std::size_t(i)];
    return QStringView(text_).mid(span.start, span.length);
}

void GridModel::beginFill() {
    text_.resize(0);
    std::fill(cells_.begin(), cells_.end(), Span{});
}

void GridModel::endFill() {
    emit dataChanged(index(0, 0), index(geometry_.rows - 1, geometry_.columns - 1));
    emit filled();
}

void GridModel::putCell(int i, QStringView first, QStringView second) {
    if (i < 0 || std::size_t(i) >= cells_.size())
        return;
    cells_[std::size_t(i)] = {text_.size(), first.size() + second.size()};
    text_.append(first);
    text_.append(second);
}

int GridModel::putCharacters(QStringView text, int count) {
    const qsizetype base = text_.size();
    text_.append(text);
    const int limit = std::min(count, int(cells_.size()));
    int i = 0;
    if (!HasSurrogate(text)) {
        const int n = int(std::min<qsizetype>(limit, text.size()));
        for (; i < n; ++i)
            cells_[std::size_t(i)] = {base + i, 1};
        return i;
    }
    for (qsizetype at = 0; i < limit && at < text.size(); ++i) {
        const qsizetype n = CharacterLength(text, at);
        cells_[std::size_t(i)] = {base + at, n};
        at += n;
    }
    return i;
}

void GridModel::fillCharacters(QStringView text) {
    beginFill();
    putCharacters(text, int(cells_.size()));
    endFill();
}

void GridModel::setCell(int row, int column, QStringView text) {
    const int i = indexOf(row, column);
    if (i < 0)
        return;
    // The old text stays in the buffer until the next fill.
    cells_[std::size_t(i)] = {text_.size(), text.size()};
    text_.append(text);
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at);
}

void GridModel::clearCells() {
    beginFill();
    endFill();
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
