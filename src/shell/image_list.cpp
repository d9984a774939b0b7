#include "shell/image_list.h"

#include "panel/picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace lanmo::shell {
namespace {

using Draw = std::function<void(QPainter&)>;

QIcon drawn(const Draw& draw) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pixmap);
}

QPen pen(const QColor& color, qreal width = 1.6) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A round badge with a letter or sign on it.
Draw badge(const QColor& fill, const QString& sign) {
    return [fill, sign](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, sign);
    };
}

} // namespace

ImageList16::ImageList16() {
    const Draw pictures[kCount] = {
        // 0 home
        [](QPainter& p) {
            p.setPen(pen(QColor(0x2e, 0x7d, 0x32)));
            p.drawPolyline(QPolygonF({{2, 8}, {8, 2.5}, {14, 8}}));
            p.drawRect(QRectF(4, 8, 8, 6));
        },
        // 1 search
        [](QPainter& p) {
            p.setPen(pen(QColor(0x1f, 0x5f, 0xae), 2));
            p.drawEllipse(QRectF(2, 2, 8, 8));
            p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        },
        // 2 mail
        [](QPainter& p) {
            p.setPen(pen(QColor(0x6d, 0x4c, 0x41)));
            p.setBrush(QColor(0xff, 0xf3, 0xe0));
            p.drawRect(QRectF(1.5, 3.5, 13, 9));
            p.drawPolyline(QPolygonF({{1.5, 3.5}, {8, 9}, {14.5, 3.5}}));
        },
        // 3 update (circular arrow)
        [](QPainter& p) {
            p.setPen(pen(QColor(0x00, 0x89, 0x7b), 2));
            p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 280 * 16);
            p.setBrush(QColor(0x00, 0x89, 0x7b));
            p.drawPolygon(QPolygonF({{10, 1}, {14, 4}, {9.5, 6}}));
        },
        // 4 picture
        [](QPainter& p) {
            p.setPen(pen(QColor(0x45, 0x5a, 0x64), 1.2));
            p.setBrush(QColor(0xe3, 0xf2, 0xfd));
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.setBrush(QColor(0x43, 0xa0, 0x47));
            p.drawPolygon(QPolygonF({{2, 13}, {7, 7}, {11, 13}}));
        },
        // 5 keyboard
        [](QPainter& p) {
            p.setPen(pen(QColor(0x42, 0x42, 0x42), 1.2));
            p.drawRoundedRect(QRectF(1, 4, 14, 8), 1.5, 1.5);
            for (int x = 3; x <= 12; x += 3)
                p.drawPoint(QPointF(x, 7));
            p.drawLine(QPointF(5, 10), QPointF(11, 10));
        },
        // 6 brush
        [](QPainter& p) {
            p.setPen(pen(QColor(0x5d, 0x40, 0x37), 2));
            p.drawLine(QPointF(13, 2), QPointF(6, 9));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(QRectF(2, 9, 5, 5));
        },
        // 7 warning
        [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xf9, 0xa8, 0x25));
            p.drawPolygon(QPolygonF({{8, 1.5}, {15, 14.5}, {1, 14.5}}));
            p.setPen(pen(Qt::black, 1.6));
            p.drawLine(QPointF(8, 6), QPointF(8, 10));
            p.drawPoint(QPointF(8, 12.5));
        },
        // 8 about
        badge(QColor(0x1e, 0x88, 0xe5), QStringLiteral("i")),
        // 9 exit (power)
        [](QPainter& p) {
            p.setPen(pen(QColor(0xc6, 0x28, 0x28), 2));
            p.drawArc(QRectF(2.5, 3, 11, 11), 120 * 16, 300 * 16);
            p.drawLine(QPointF(8, 1.5), QPointF(8, 8));
        },
        // 10 help
        badge(QColor(0x6f, 0xa8, 0xdc), QStringLiteral("?")),
        // 11 settings (cog)
        [](QPainter& p) {
            p.setPen(pen(QColor(0x61, 0x61, 0x61), 2.4));
            for (int a = 0; a < 180; a += 45) {
                p.save();
                p.translate(8, 8);
                p.rotate(a);
                p.drawLine(QPointF(-6.5, 0), QPointF(6.5, 0));
                p.restore();
            }
            p.setBrush(Qt::white);
            p.setPen(pen(QColor(0x61, 0x61, 0x61), 1.6));
            p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
        },
        // 12 the program icon, below
        {},
        // 13 show window
        [](QPainter& p) {
            p.setPen(pen(QColor(0x37, 0x47, 0x4f), 1.2));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.fillRect(QRectF(2, 3, 12, 3), QColor(0x1f, 0x5f, 0xae));
        },
        // 14 hide window
        [](QPainter& p) {
            p.setPen(pen(QColor(0x37, 0x47, 0x4f), 2));
            p.drawLine(QPointF(3, 12), QPointF(13, 12));
        },
        // 15 information bubble
        [](QPainter& p) {
            p.setPen(pen(QColor(0x1f, 0x5f, 0xae), 1.2));
            p.setBrush(QColor(0xe3, 0xf2, 0xfd));
            QPainterPath bubble;
            bubble.addRoundedRect(QRectF(1.5, 1.5, 13, 9), 3, 3);
            bubble.moveTo(4, 10.5);
            bubble.lineTo(3, 14.5);
            bubble.lineTo(8, 10.5);
            p.drawPath(bubble.simplified());
        },
    };
    for (int i = 0; i < kCount; ++i)
        icons_.push_back(i == kProgramIcon ? panel::Picture(u"icons/lanmo") : drawn(pictures[i]));
}

QIcon ImageList16::icon(int index) const {
    return index >= 0 && index < count() ? icons_[static_cast<std::size_t>(index)] : QIcon();
}

} // namespace lanmo::shell
