#include "panel/paint_hold.h"

#include <QWidget>

namespace lanmo::panel {

PaintHold::PaintHold(QWidget& window, std::chrono::milliseconds hold) : window_(window) {
    end_.setSingleShot(true);
    end_.setInterval(hold);
    // Paints the whole window once.
    QObject::connect(&end_, &QTimer::timeout, &window_,
                     [this] { window_.setUpdatesEnabled(true); });
}

void PaintHold::Hold() {
    if (!Holding()) {
        // Painting held by someone else stays theirs to give back.
        if (!window_.updatesEnabled())
            return;
        window_.setUpdatesEnabled(false);
    }
    end_.start();
}

} // namespace lanmo::panel
