#include "panel/pointed_candidate.h"

#include "lookup/grid_model.h"
#include "panel/likely_characters.h"

#include <QAbstractItemView>

#include <chrono>

namespace lanmo::panel {

namespace {
// Passing over a cell is not resting on it: each binding makes every program
// reload its keymap.
constexpr std::chrono::milliseconds kRest{30};
} // namespace

PointedCandidate::PointedCandidate(QAbstractItemView& view, const lanmo::lookup::GridModel& grid,
                                   Prepare prepare)
    : QObject(&view), view_(view), grid_(grid), prepare_(std::move(prepare)) {
    rest_.setSingleShot(true);
    rest_.setInterval(kRest);
    connect(&rest_, &QTimer::timeout, this, &PointedCandidate::Rested);
    connect(&view_, &QAbstractItemView::entered, this, &PointedCandidate::Entered);
    connect(&view_, &QAbstractItemView::viewportEntered, this, [this] { row_ = column_ = -1; });
}

void PointedCandidate::GridChanged() {
    if (row_ >= 0)
        rest_.start();
}

void PointedCandidate::Entered(const QModelIndex& index) {
    row_ = index.row();
    column_ = index.column();
    rest_.start();
}

void PointedCandidate::Rested() {
    if (row_ < 0 || !view_.isVisible() || !view_.underMouse())
        return;
    const QStringView cell = grid_.cellView(row_, column_);
    if (IsOneCharacter(cell))
        prepare_(cell);
}

} // namespace lanmo::panel
