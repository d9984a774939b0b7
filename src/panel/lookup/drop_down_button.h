#pragma once

#include <QPushButton>
#include <QString>

namespace lanmo::panel::lookup {

// A toggle button with a drop-down arrow that opens a list under it. Its
// pressed state belongs to the lookup's list rules; the caption is cut with
// an ellipsis where a long list item would overflow.
class DropDownButton : public QPushButton {
    Q_OBJECT

public:
    explicit DropDownButton(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateText();

    QString caption_;
};

} // namespace lanmo::panel::lookup
