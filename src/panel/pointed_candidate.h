#pragma once

// The candidate the pointer rests on is the likely next click. After a short
// rest its key is made ready, so that the click does not bind it and then
// wait for the target to take the new keymap in.

#include <QObject>
#include <QStringView>
#include <QTimer>

#include <functional>

class QAbstractItemView;
class QModelIndex;

namespace lanmo::lookup {
class GridModel;
}

namespace lanmo::panel {

class PointedCandidate : public QObject {
public:
    using Prepare = std::function<void(QStringView character)>;
    PointedCandidate(QAbstractItemView& view, const lanmo::lookup::GridModel& grid,
                     Prepare prepare);

    // The grid changed under a pointer that did not move: what it rests on
    // now is prepared.
    void GridChanged();

private:
    void Entered(const QModelIndex& index);
    void Rested();

    QAbstractItemView& view_;
    const lanmo::lookup::GridModel& grid_;
    Prepare prepare_;
    QTimer rest_;
    int row_ = -1;
    int column_ = -1;
};

} // namespace lanmo::panel
