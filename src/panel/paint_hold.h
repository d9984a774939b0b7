#pragma once

// After the panel types, the target should have the machine first: our own
// repaint (the released button, the next characters) waits a moment. On a
// machine with few cores that paint otherwise delays the typed character.

#include <QTimer>

#include <chrono>

class QWidget;

namespace lanmo::panel {

class PaintHold {
public:
    PaintHold(QWidget& window, std::chrono::milliseconds hold);

    // Holds the window's painting for the hold time from now; what changed
    // meanwhile is painted when it ends.
    void Hold();
    bool Holding() const { return end_.isActive(); }

private:
    QWidget& window_;
    QTimer end_;
};

} // namespace lanmo::panel
