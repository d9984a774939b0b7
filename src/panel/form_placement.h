#pragma once

// Where the panel first appears. Pure arithmetic on screen rectangles in
// the toolkit's device-independent pixels, so any scale factor and any
// arrangement of screens can be tried without a display.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace lanmo::panel {

struct ScreenArea {
    QRect geometry;  // the whole screen
    QRect available; // without task bars and docks
};

// 0.618 of the screen's width and half its height from its corner, rounded
// half to even.
QPoint MoveFormPosition(QSize screen);

// The golden point of the primary screen (the first), taken from its
// corner in the virtual desktop; then the panel is shifted the least that
// puts it wholly inside the available area of the screen holding that
// point. A panel larger than that area keeps its top-left corner (and so
// its head row) inside.
QPoint PanelPosition(const std::vector<ScreenArea>& screens, QSize panel);

// The application's screens, primary first.
std::vector<ScreenArea> CurrentScreens();

} // namespace lanmo::panel
