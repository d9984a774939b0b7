#pragma once

// After the panel types, the target should have the machine first: our own
// repaint (the released button, the next characters) waits a moment. On a
// machine with few cores that paint otherwise delays the typed character.
//
// What waits is the window's paint pass, not its updates: every change is
// recorded as usual and all of them are painted in one pass when the hold
// ends. Switching the window's updates off instead loses changes: a pass
// that finds them off drops Qt's pending paint request but keeps the dirty
// areas, and later changes to those areas count on that request.

#include <QObject>
#include <QTimer>

#include <chrono>

class QWidget;

namespace lanmo::panel {

class PaintHold : public QObject {
public:
    PaintHold(QWidget& window, std::chrono::milliseconds hold);

    // Holds the window's paint pass for the hold time from now.
    void Hold();
    bool Holding() const { return end_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void End();

    QWidget& window_;
    QTimer end_;
};

} // namespace lanmo::panel
