#include "panel/form_placement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace lanmo::panel {

QPoint MoveFormPosition(QSize screen) {
    return {static_cast<int>(std::nearbyint(screen.width() * 0.618)),
            static_cast<int>(std::nearbyint(screen.height() * 0.5))};
}

QPoint PanelPosition(const std::vector<ScreenArea>& screens, QSize panel) {
    if (screens.empty())
        return {};
    const QRect primary = screens.front().geometry;
    const QPoint golden = primary.topLeft() + MoveFormPosition(primary.size());
    const auto home = std::find_if(screens.begin(), screens.end(), [&](const ScreenArea& s) {
        return s.geometry.contains(golden);
    });
    const QRect area = (home != screens.end() ? *home : screens.front()).available;
    // Right and bottom edges first, then left and top, which win.
    const int x = std::max(area.left(), std::min(golden.x(), area.right() + 1 - panel.width()));
    const int y = std::max(area.top(), std::min(golden.y(), area.bottom() + 1 - panel.height()));
    return {x, y};
}

std::vector<ScreenArea> CurrentScreens() {
    std::vector<ScreenArea> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.push_back({primary->geometry(), primary->availableGeometry()});
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            screens.push_back({screen->geometry(), screen->availableGeometry()});
    return screens;
}

} // namespace lanmo::panel
