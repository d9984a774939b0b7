#include "panel/paint_hold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace lanmo::panel {

PaintHold::PaintHold(QWidget& window, std::chrono::milliseconds hold) : window_(window) {
    end_.setSingleShot(true);
    end_.setInterval(hold);
    connect(&end_, &QTimer::timeout, this, &PaintHold::End);
    window_.installEventFilter(this);
}

void PaintHold::Hold() {
    end_.start();
}

// Every paint pass of the window, posted or sent (a widget's repaint()),
// starts with this request to the top-level widget.
bool PaintHold::eventFilter(QObject* watched, QEvent* event) {
    return watched == &window_ && event->type() == QEvent::UpdateRequest && Holding();
}

// A request held back may still count as pending in Qt's own books, so none
// would follow: the pass is asked for here, whether one was held or not (a
// pass with nothing to paint costs nothing).
void PaintHold::End() {
    QEvent pass(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window_, &pass);
}

} // namespace lanmo::panel
