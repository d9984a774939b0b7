#include "panel/wheel_blocker.h"

#include <QEvent>

namespace lanmo::panel {

bool WheelBlocker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel)
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace lanmo::panel
