#pragma once

#include <QToolButton>

namespace lanmo::panel {

// A punctuation button of the input row ("，", "、" …). A mouse click types
// its mark as soon as the release is known to complete the click, before the
// button repaints itself, and the press paints the button on the next pass
// of the event loop instead of at once (a release already waiting goes
// first): its picture can wait a frame, the character should not.
class MarkButton : public QToolButton {
    Q_OBJECT

public:
    MarkButton(const QString& mark, QWidget* parent);

signals:
    // Clicked, by the mouse or otherwise (accessibility): type the mark.
    void chosen();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool chosenOnRelease_ = false;
};

} // namespace lanmo::panel
