#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace lanmo::panel {

// Drags a window by the surfaces it watches: a press with any mouse button
// starts, every move shifts the window by the pointer's distance, the release
// ends. No clamping to the screen.
class DragMover : public QObject {
    Q_OBJECT

public:
    explicit DragMover(QWidget* window);
    void watch(QWidget* surface);
    bool Moving() const { return moving_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    bool moving_ = false;
    QPoint press_; // global pointer position at the press
    QPoint start_; // window position at the press
};

} // namespace lanmo::panel
