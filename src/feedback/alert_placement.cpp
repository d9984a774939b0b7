#include "feedback/alert_placement.h"

#include <algorithm>

namespace lanmo::feedback {

TaskbarSide FindTaskbarSide(const QRect& screen, const QRect& available) {
    const int bottom = screen.bottom() - available.bottom();
    const int top = available.top() - screen.top();
    const int left = available.left() - screen.left();
    const int right = screen.right() - available.right();
    const int most = std::max({bottom, top, left, right});
    if (most <= 0 || most == bottom)
        return TaskbarSide::Bottom;
    if (most == top)
        return TaskbarSide::Top;
    return most == left ? TaskbarSide::Left : TaskbarSide::Right;
}

QRect AlertPlace(const QRect& screen, const QRect& available, QSize size, int stackOffset) {
    const int w = size.width();
    const int h = size.height();
    switch (FindTaskbarSide(screen, available)) {
    case TaskbarSide::Bottom:
        return {available.right() + 1 - kRightInset - w, available.bottom() + 1 - h - stackOffset,
                w, h};
    case TaskbarSide::Top:
        return {available.right() + 1 - kRightInset - w, available.top() + stackOffset, w, h};
    case TaskbarSide::Left:
        // The "right end" of an upright taskbar is its lower end.
        return {available.left(), available.bottom() + 1 - h - stackOffset, w, h};
    case TaskbarSide::Right:
        return {available.right() + 1 - w, available.bottom() + 1 - h - stackOffset, w, h};
    }
    return {};
}

QRect GrowingPlace(const QRect& place, TaskbarSide side, int shownExtent) {
    const int extent = std::clamp(shownExtent, 1, place.height());
    if (side == TaskbarSide::Top)
        return {place.left(), place.top(), place.width(), extent};
    return {place.left(), place.bottom() + 1 - extent, place.width(), extent};
}

} // namespace lanmo::feedback
