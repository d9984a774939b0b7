#include "panel/mark_button.h"

#include <QMouseEvent>

namespace lanmo::panel {

MarkButton::MarkButton(const QString& mark, QWidget* parent) : QToolButton(parent) {
    setText(mark);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!chosenOnRelease_)
            emit chosen();
    });
}

void MarkButton::mousePressEvent(QMouseEvent* event) {
    setUpdatesEnabled(false); // the button's own repaint() is then a no-op
    QToolButton::mousePressEvent(event);
    setUpdatesEnabled(true); // and this schedules the paint
}

void MarkButton::mouseReleaseEvent(QMouseEvent* event) {
    chosenOnRelease_ =
        event->button() == Qt::LeftButton && isDown() && hitButton(event->position().toPoint());
    if (chosenOnRelease_)
        emit chosen();
    QToolButton::mouseReleaseEvent(event);
    chosenOnRelease_ = false;
}

} // namespace lanmo::panel
