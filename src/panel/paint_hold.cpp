#include "panel/paint_hold.h"

#include <QWidget>

namespace lanmo::panel {

PaintHold::PaintHold(QWidget& window, std::chrono::milliseconds hold) : window_(window) {
    end_.setSingleShot(true);
    end_.setInterval(hold);
    QObject::connect(&end_, &QTimer::timeout, &window_, [this] {
        holding_ = false;
        window_.setUpdatesEnabled(true); // paints the whole window once
    });
}

void PaintHold::Hold() {
    // Painting held by someone else stays theirs to give back.
    if (!holding_ && !window_.updatesEnabled())
        return;
    if (!holding_)
        window_.setUpdatesEnabled(false);
    holding_ = true;
    end_.start();
}

} // namespace lanmo::panel
