#include "panel/lookup/drop_down_button.h"

#include <QPainter>
#include <QPainterPath>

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
    setToolTip(caption);
    updateText();
}

void DropDownButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    updateText();
}

void DropDownButton::updateText() {
    setText(fontMetrics().elidedText(caption_, Qt::ElideRight, width() - kArrowRoom - 6));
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
