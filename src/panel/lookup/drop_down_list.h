#pragma once

#include <QListWidget>
#include <QStringList>

namespace lanmo::lookup {
struct DropDown;
}

namespace lanmo::panel::lookup {

// A drop-down list of the lookup area: white, black text, whole items of a
// fixed height, placed where the lookup's list rules put it and widened
// where its names need more room.
class DropDownList : public QListWidget {
    Q_OBJECT

public:
    explicit DropDownList(QWidget* parent = nullptr);

    // Items, selection, place and visibility from the lookup.
    void showList(const lanmo::lookup::DropDown& list);

signals:
    // An item was clicked; its number.
    void itemChosen(int item);

private:
    QRect FittedPlace(const lanmo::lookup::DropDown& list);

    QStringList items_;
};

} // namespace lanmo::panel::lookup
