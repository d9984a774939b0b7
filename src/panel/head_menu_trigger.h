#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace lanmo::panel {

// Opens the program's menu from the panel's head: a right-button press and
// release without movement (less than the toolkit's drag distance) asks for
// it at the release point. A right-button press that moves still drags the
// panel; the two share the same events and neither swallows them.
class HeadMenuTrigger : public QObject {
    Q_OBJECT

public:
    explicit HeadMenuTrigger(QObject* parent);
    void watch(QWidget* surface);

signals:
    void requested(QPoint globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pressed_ = false;
    bool moved_ = false;
    QPoint press_; // global pointer position at the press
};

} // namespace lanmo::panel
