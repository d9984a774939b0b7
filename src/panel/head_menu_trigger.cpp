#include "panel/head_menu_trigger.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace lanmo::panel {

HeadMenuTrigger::HeadMenuTrigger(QObject* parent) : QObject(parent) {}

void HeadMenuTrigger::watch(QWidget* surface) {
    surface->installEventFilter(this);
}

bool HeadMenuTrigger::eventFilter(QObject* watched, QEvent* event) {
    // A press on the logo that the logo ignores reaches the head as well: the
    // flags make the pair count once.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton && !pressed_) {
            pressed_ = true;
            moved_ = false;
            press_ = e->globalPosition().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (pressed_ && (e->globalPosition().toPoint() - press_).manhattanLength() >=
                            QApplication::startDragDistance())
            moved_ = true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton && pressed_) {
            pressed_ = false;
            if (!moved_ && (e->globalPosition().toPoint() - press_).manhattanLength() <
                               QApplication::startDragDistance())
                emit requested(e->globalPosition().toPoint());
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lanmo::panel
