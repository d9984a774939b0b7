#pragma once

#include <QRect>

namespace lanmo::feedback {

enum class TaskbarSide { Bottom, Top, Left, Right };

// The side of the screen the taskbar (or any panel that shrinks the
// available area) lies on; the bottom when nothing is reserved.
TaskbarSide FindTaskbarSide(const QRect& screen, const QRect& available);

// Where a notice of outer size `size` sits when fully shown: at the right
// end of the taskbar, `stackOffset` pixels beyond the notices already open.
// For a top or bottom taskbar it keeps kRightInset pixels from the right edge.
QRect AlertPlace(const QRect& screen, const QRect& available, QSize size, int stackOffset);

// The part of `place` shown after growing to `shownExtent` pixels: the edge
// at the taskbar stays put and the notice grows away from it.
QRect GrowingPlace(const QRect& place, TaskbarSide side, int shownExtent);

inline constexpr int kRightInset = 24;

} // namespace lanmo::feedback
