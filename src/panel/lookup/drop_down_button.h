#pragma once

#include <QPushButton>
#include <QString>

namespace lanmo::panel::lookup {

// A toggle button with a drop-down arrow that opens a list under it. Its
// pressed state belongs to the lookup's list rules. A caption too long for
// the button is cut with an ellipsis and shown whole as its tooltip.
class DropDownButton : public QPushButton {
    Q_OBJECT

public:
    explicit DropDownButton(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateText();

    QString caption_;
};

} // namespace lanmo::panel::lookup
