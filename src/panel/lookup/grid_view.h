#pragma once

#include <QTableView>

namespace lanmo::lookup {
class GridModel;
}

namespace lanmo::panel::lookup {

// Shows a grid model: its cells, column width, row height, scroll bars, font
// size and visibility. A click selects the cell in the model and is then
// reported; the view never takes the keyboard focus. Every press and release
// on one cell is a click, however soon it follows the last: clicking a
// character twice types it twice.
class GridView : public QTableView {
    Q_OBJECT

public:
    explicit GridView(lanmo::lookup::GridModel& model, QWidget* parent = nullptr);

    lanmo::lookup::GridModel& gridModel() const { return model_; }

signals:
    // The model's selected cell is the clicked one.
    void cellClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyGeometry();
    void applyVisibility();

    lanmo::lookup::GridModel& model_;
    // The cell under the last left press; row -1 when none.
    int pressedRow_ = -1;
    int pressedColumn_ = -1;
};

} // namespace lanmo::panel::lookup
