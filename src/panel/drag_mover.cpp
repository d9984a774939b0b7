#include "panel/drag_mover.h"

#include <QMouseEvent>
#include <QWidget>

namespace lanmo::panel {

DragMover::DragMover(QWidget* window) : QObject(window), window_(window) {}

void DragMover::watch(QWidget* surface) {
    surface->installEventFilter(this);
}

bool DragMover::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* e = static_cast<QMouseEvent*>(event);
        moving_ = true;
        press_ = e->globalPosition().toPoint();
        start_ = window_->pos();
        return false;
    }
    case QEvent::MouseMove:
        if (moving_) {
            const auto* e = static_cast<QMouseEvent*>(event);
            window_->move(start_ + e->globalPosition().toPoint() - press_);
        }
        return false;
    case QEvent::MouseButtonRelease:
        moving_ = false;
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace lanmo::panel
