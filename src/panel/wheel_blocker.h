#pragma once

#include <QObject>

namespace lanmo::panel {

// Application-wide: the mouse wheel scrolls nothing in the program.
class WheelBlocker : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace lanmo::panel
