#include "panel/drag_mover.h"

#include <QMouseEvent>
#include <QWidget>

namespace lanmo::panel {

DragMover::DragMover(QWidget* window, std::function<void(QPoint)> move)
    : QObject(window), window_(window), move_(std::move(move)) {
    if (!move_)
        move_ = [this](QPoint to) { window_->move(to); };
}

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
            move_(start_ + e->globalPosition().toPoint() - press_);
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
