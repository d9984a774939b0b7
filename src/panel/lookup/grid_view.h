#pragma once

#include <QTableView>

namespace lanmo::lookup {
class GridModel;
}

namespace lanmo::panel::lookup {

// Shows a grid model: its cells, column width, row height, scroll bars, font
// size and visibility. A click selects the cell in the model and is then
// reported; the view never takes the keyboard focus.
class GridView : public QTableView {
    Q_OBJECT

public:
    explicit GridView(lanmo::lookup::GridModel& model, QWidget* parent = nullptr);

    lanmo::lookup::GridModel& gridModel() const { return model_; }

signals:
    // The model's selected cell is the clicked one.
    void cellClicked();

private:
    void applyGeometry();
    void applyVisibility();

    lanmo::lookup::GridModel& model_;
};

} // namespace lanmo::panel::lookup
