#include "panel/lookup/drop_down_button.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>

namespace lanmo::panel::lookup {
namespace {
constexpr int kArrowRoom = 16;
}

DropDownButton::DropDownButton(QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("DropDownButton"));
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
}

void DropDownButton::setCaption(const QString& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    updateText();
}

void DropDownButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    updateText();
}

void DropDownButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateText();
}

void DropDownButton::updateText() {
    QStyleOptionButton option;
    initStyleOption(&option);
    const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    const QString shown = fontMetrics().elidedText(caption_, Qt::ElideRight, room);
    setText(shown);
    // A cut caption can still be read whole.
    setToolTip(shown == caption_ ? QString() : caption_);
}

void DropDownButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal cx = width() - kArrowRoom / 2.0 - 1;
    const qreal cy = height() / 2.0 + 1;
    QPainterPath arrow;
    const bool open = isChecked();
    // Points down while closed, up while the list is open.
    const qreal dy = open ? -2.5 : 2.5;
    arrow.moveTo(cx - 4, cy - dy);
    arrow.lineTo(cx + 4, cy - dy);
    arrow.lineTo(cx, cy + dy);
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(0x4a, 0x5a, 0x70));
}

} // namespace lanmo::panel::lookup
