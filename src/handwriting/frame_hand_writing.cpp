#include "handwriting/frame_hand_writing.h"

#include "handwriting/query_relay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

namespace lanmo::handwriting {
namespace {

QPoint ClampToPad(QPoint p) {
    const int last = TFrameHandWriting::kPadSize - 1;
    return {std::clamp(p.x(), 0, last), std::clamp(p.y(), 0, last)};
}

// The clear button's icon: a small dark cross.
QIcon ClearIcon() {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(2, 2, 10, 10);
    painter.drawLine(10, 2, 2, 10);
    return QIcon(pixmap);
}

} // namespace

TFrameHandWriting::TFrameHandWriting(QWidget* parent)
    : QWidget(parent), relay_(std::make_shared<QueryRelay>(this)) {
    setObjectName(QStringLiteral("FrameHandWriting"));
    setFixedSize(kPadSize, kPadSize);
    queryPool_.setMaxThreadCount(8);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);

    btnClearAll_ = new QToolButton(this);
    btnClearAll_->setObjectName(QStringLiteral("btnClearAll"));
    btnClearAll_->setGeometry(0, 0, 18, 18);
    btnClearAll_->setAutoRaise(true);
    btnClearAll_->setFocusPolicy(Qt::NoFocus);
    btnClearAll_->setIcon(ClearIcon());
    connect(btnClearAll_, &QToolButton::clicked, this, [this] { btnClearAllClick(); });

    LoadBackground(QStringLiteral("PngImage_Back"));
}

TFrameHandWriting::~TFrameHandWriting() {
    // Running fetches stop early and no reply is handed to a dead pad.
    relay_->Detach();
}

void TFrameHandWriting::BumpInkGeneration() {
    relay_->SetLatestInk(++inkGeneration_);
}

void TFrameHandWriting::Clear() {
    Draw_Src.Set(QString());
    strokeEnds_.clear();
    inkPoints_ = 0;
    Draw_Result.clear();
    strokes_.clear();
    drawing_ = false;
    BumpInkGeneration();
    LoadBackground(QStringLiteral("PngImage_Back"));
}

void TFrameHandWriting::LoadBackground(const QString& name) {
    background_ = QImage(QStringLiteral(":/handwriting/%1.png").arg(name));
    backgroundName_ = name;
    update();
}

void TFrameHandWriting::GenetateSrc(int Idx) {
    const QPolygon& stroke = strokes_.back();
    QString text;
    for (const QPoint& p : stroke)
        text += QStringLiteral("a%1a%2").arg(p.x()).arg(p.y());
    if (Idx == 0)
        text.remove(0, 1);
    Draw_Src.Append(text);
    inkPoints_ += stroke.size();
    if (!strokeEnds_.isEmpty())
        strokeEnds_ += QLatin1Char('a');
    strokeEnds_ += QString::number(inkPoints_);
    BumpInkGeneration();
    Draw_Query();
}

void TFrameHandWriting::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, background_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, kPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPolygon& stroke : strokes_) {
        if (stroke.size() == 1)
            painter.drawPoint(stroke.front());
        else
            painter.drawPolyline(stroke);
    }
}

void TFrameHandWriting::mousePressEvent(QMouseEvent* event) {
    ImageEnVect1MouseDown(event->button(), event->position().toPoint());
}

void TFrameHandWriting::mouseMoveEvent(QMouseEvent* event) {
    if (!drawing_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = ClampToPad(event->position().toPoint());
    QPolygon& stroke = strokes_.back();
    if (stroke.back() != p) { // a repeated position adds nothing to the ink
        stroke.append(p);
        update();
    }
}

void TFrameHandWriting::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !drawing_)
        return;
    drawing_ = false;
    ImageEnVect1NewObject();
}

void TFrameHandWriting::ImageEnVect1MouseDown(Qt::MouseButton button, QPoint position) {
    if (strokes_.empty() && !drawing_)
        LoadBackground(QStringLiteral("PngImage_BackWriting"));
    if (button != Qt::LeftButton || drawing_)
        return;
    strokes_.push_back(QPolygon{ClampToPad(position)});
    drawing_ = true;
    update();
}

void TFrameHandWriting::ImageEnVect1NewObject() {
    GenetateSrc(ObjectCount() - 1);
}

void TFrameHandWriting::btnClearAllClick() {
    Clear();
}

} // namespace lanmo::handwriting
