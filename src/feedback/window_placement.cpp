#include "feedback/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <limits>

namespace lanmo::feedback {
namespace {

QPointer<QWidget>& Panel() {
    static QPointer<QWidget> panel;
    return panel;
}

int Clamp(int value, int low, int high) {
    return high < low ? low : std::clamp(value, low, high);
}

QRect Inside(QRect rect, const QRect& available) {
    rect.moveLeft(Clamp(rect.left(), available.left(), available.right() + 1 - rect.width()));
    rect.moveTop(Clamp(rect.top(), available.top(), available.bottom() + 1 - rect.height()));
    return rect;
}

long long Overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}

QRect AvailableFor(const QWidget* window) {
    const QWidget* panel = Panel();
    QScreen* screen = panel && panel->isVisible() ? panel->screen() : nullptr;
    if (screen == nullptr)
        screen = window->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Places one dialog and follows its frame and size.
class BesidePanel : public QObject {
public:
    explicit BesidePanel(QWidget* dialog) : QObject(dialog), dialog_(dialog) {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != dialog_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            Place();
            // Sizes settle in the dialog's own show handling, frames once
            // the window manager has mapped it.
            QTimer::singleShot(0, this, [this] { PlaceIfNeeded(); });
            break;
        case QEvent::Resize:
        case QEvent::Move:
            if (dialog_->isVisible())
                PlaceIfNeeded();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QMargins Margins() const {
        const QRect frame = dialog_->frameGeometry();
        const QRect client = dialog_->geometry();
        return {client.left() - frame.left(), client.top() - frame.top(),
                frame.right() - client.right(), frame.bottom() - client.bottom()};
    }

    void Place() {
        margins_ = Margins();
        const QSize frame = dialog_->size().grownBy(margins_);
        const QRect place = PlaceBeside(PanelFrame(), frame, AvailableFor(dialog_));
        if (place.topLeft() != dialog_->frameGeometry().topLeft())
            dialog_->move(place.topLeft()); // a window's position is its frame's
    }

    // Once placed the user may move the dialog; it is placed again only when
    // its frame changed or it now reaches into the panel or off the screen.
    void PlaceIfNeeded() {
        const QRect frame = dialog_->frameGeometry();
        const QRect available = AvailableFor(dialog_);
        const bool bad =
            frame.intersects(PanelFrame()) || (!available.isEmpty() && !available.contains(frame));
        if (bad || Margins() != margins_)
            Place();
    }

    QWidget* dialog_;
    QMargins margins_;
};

} // namespace

void SetPanelWindow(QWidget* panel) {
    Panel() = panel;
}

QWidget* PanelWindow() {
    return Panel();
}

QRect PanelFrame() {
    const QWidget* panel = Panel();
    return panel && panel->isVisible() ? panel->frameGeometry() : QRect();
}

QRect PlaceBeside(const QRect& avoid, QSize size, const QRect& available) {
    QRect centred(QPoint(), size);
    centred.moveCenter(available.center());
    if (avoid.isEmpty())
        return Inside(centred, available);
    const int w = size.width();
    const int h = size.height();
    const std::array<QRect, 4> sides = {
        QRect(avoid.left() - kPanelGap - w, avoid.top(), w, h),             // left
        QRect(avoid.right() + 1 + kPanelGap, avoid.top(), w, h),            // right
        QRect(avoid.right() + 1 - w, avoid.top() - kPanelGap - h, w, h),    // above
        QRect(avoid.right() + 1 - w, avoid.bottom() + 1 + kPanelGap, w, h), // below
    };
    QRect least;
    long long leastOverlap = std::numeric_limits<long long>::max();
    for (const QRect& side : sides) {
        const QRect place = Inside(side, available);
        const long long overlap = Overlap(place, avoid);
        if (overlap == 0)
            return place;
        if (overlap < leastOverlap) {
            leastOverlap = overlap;
            least = place;
        }
    }
    return least;
}

QRect MoveClearOf(const QRect& preferred, const QRect& avoid, const QRect& available) {
    if (avoid.isEmpty() || !preferred.intersects(avoid))
        return preferred;
    const std::array<QRect, 4> moved = {
        preferred.translated(avoid.left() - kPanelGap - 1 - preferred.right(), 0),
        preferred.translated(0, avoid.top() - kPanelGap - 1 - preferred.bottom()),
        preferred.translated(avoid.right() + 1 + kPanelGap - preferred.left(), 0),
        preferred.translated(0, avoid.bottom() + 1 + kPanelGap - preferred.top()),
    };
    for (const QRect& place : moved) {
        if (available.isEmpty() || available.contains(place))
            return place;
    }
    return preferred;
}

void KeepBesidePanel(QWidget* dialog) {
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    new BesidePanel(dialog);
}

} // namespace lanmo::feedback
