#include "panel/last_choice_label.h"

#include "panel/lookup/lookup_style.h"

#include <QMouseEvent>

namespace lanmo::panel {

LastChoiceLabel::LastChoiceLabel(QWidget* parent) : QLabel(QStringLiteral("字"), parent) {
    setObjectName(QStringLiteral("UniLabelZi"));
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setHover(false);
}

void LastChoiceLabel::setHover(bool hover) {
    setFont(lookup::LookupFont(hover ? 20 : 19));
    setStyleSheet(hover ? QStringLiteral("color: palette(window-text);")
                        : QStringLiteral("color: #026CD6;"));
}

void LastChoiceLabel::enterEvent(QEnterEvent* event) {
    setHover(true);
    QLabel::enterEvent(event);
}

void LastChoiceLabel::leaveEvent(QEvent* event) {
    setHover(false);
    QLabel::leaveEvent(event);
}

void LastChoiceLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace lanmo::panel
