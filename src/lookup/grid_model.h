#pragma once

#include "lookup/mode_layout.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

namespace lanmo::lookup {

// The geometry a grid shows its cells in; set by the lookup, read by the view.
struct GridGeometry {
    int columns = 1;
    int rows = 1;
    int columnWidth = 26;
    int rowHeight = 23;
    ScrollBars scrollBars = ScrollBars::None;
    int fontSize = 12;

    friend bool operator==(const GridGeometry&, const GridGeometry&) = default;
};

// A string grid without a window: cell texts, geometry, visibility and the
// selected cell. Clicks are routed by the lookup, which reads the selected
// cell back, so a view only has to select the clicked cell.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const GridGeometry& geometry() const { return geometry_; }
    // A change of rows or columns empties every cell.
    void setGeometry(const GridGeometry& g);
    void setRows(int rows);

    // Text of a cell; empty outside the grid.
    QString cell(int row, int column) const { return cellView(row, column).toString(); }
    // Valid until the cells change.
    QStringView cellView(int row, int column) const;
    // One whole character of text per cell in reading order from (0,0); the
    // cells after the text are empty, text past the last cell is not shown.
    void fillCharacters(QStringView text);
    void setCell(int row, int column, QStringView text);
    void clearCells();
    // A fill cell by cell: empty every cell, put texts (cell i in reading
    // order shows first followed by second), then announce the change once.
    void beginFill();
    void putCell(int i, QStringView first, QStringView second = {});
    // One whole character of text per cell from cell 0, at most count cells;
    // returns how many cells it filled.
    int putCharacters(QStringView text, int count);
    void endFill();

    // The tool tip of a cell at (row, column); none without a source.
    void setTipSource(std::function<QString(int row, int column)> tip) { tip_ = std::move(tip); }

    bool visible() const { return visible_; }
    void setVisible(bool visible);

    int selectedRow() const { return selectedRow_; }
    int selectedColumn() const { return selectedColumn_; }
    QStringView selectedText() const { return cellView(selectedRow_, selectedColumn_); }
    // Out-of-grid cells are kept as asked: a click there reads an empty text.
    void select(int row, int column);

signals:
    void geometryChanged();
    // A fill has put new texts in the cells.
    void filled();
    void visibleChanged();
    void selectionChanged();

private:
    int indexOf(int row, int column) const;
    std::function<QString(int, int)> tip_;

    struct Span {
        qsizetype start = 0;
        qsizetype length = 0;
    };
    GridGeometry geometry_;
    // All cell texts in one buffer that keeps its capacity between fills, so
    // a refill allocates nothing.
    QString text_;
    std::vector<Span> cells_;
    bool visible_ = true;
    int selectedRow_ = 0;
    int selectedColumn_ = 0;
};

} // namespace lanmo::lookup
