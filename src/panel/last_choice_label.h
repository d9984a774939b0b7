#pragma once

#include <QLabel>

namespace lanmo::panel {

// The label "字": shows the last committed candidate and types it again when
// clicked. Blue at rest, larger and in the window-text colour under the
// pointer.
class LastChoiceLabel : public QLabel {
    Q_OBJECT

public:
    explicit LastChoiceLabel(QWidget* parent);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setHover(bool hover);
};

} // namespace lanmo::panel
