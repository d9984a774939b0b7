#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

namespace lanmo::panel {

// Drags a window by the surfaces it watches: a press with any mouse button
// starts, every move shifts the window by the pointer's distance, the release
// ends. No clamping to the screen.
class DragMover : public QObject {
    Q_OBJECT

public:
    // move places the window; by default QWidget::move.
    explicit DragMover(QWidget* window, std::function<void(QPoint)> move = {});
    void watch(QWidget* surface);
    bool Moving() const { return moving_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void(QPoint)> move_;
    bool moving_ = false;
    QPoint press_; // global pointer position at the press
    QPoint start_; // window position at the press
};

} // namespace lanmo::panel
