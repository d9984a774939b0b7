#include "panel/lookup/glyph_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace lanmo::panel::lookup {
namespace {

constexpr int kSize = 18;
const QColor kInk(0x3b, 0x4a, 0x60);

QPixmap Canvas() {
    QPixmap pixmap(kSize * 2, kSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon ClearInputIcon() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(kInk, 1.4);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    QPainterPath key;
    key.moveTo(1.5, 9);
    key.lineTo(6, 4);
    key.lineTo(16, 4);
    key.lineTo(16, 14);
    key.lineTo(6, 14);
    key.closeSubpath();
    p.drawPath(key);
    p.drawLine(QPointF(8.5, 6.5), QPointF(13, 11.5));
    p.drawLine(QPointF(13, 6.5), QPointF(8.5, 11.5));
    return QIcon(pixmap);
}

QIcon ClearAllIcon() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(kInk, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // An open circle with an arrow head: begin again.
    const QRectF ring(3, 3, 12, 12);
    p.drawArc(ring, 60 * 16, 290 * 16);
    QPainterPath head;
    head.moveTo(12.2, 1.2);
    head.lineTo(12.6, 5.4);
    head.lineTo(8.6, 4.6);
    p.setBrush(kInk);
    p.drawPath(head);
    return QIcon(pixmap);
}

} // namespace lanmo::panel::lookup
