#pragma once

#include <QLabel>
#include <QRect>
#include <QTimer>
#include <QWidget>

class QScreen;

namespace lanmo::feedback {

// A short notice that pops up at the taskbar without taking the focus,
// grows into view while fading in, stays kStayMs after it is fully shown
// (longer while the pointer rests on it), and frees itself when it closes.
// Notices open at the same time stack instead of overlapping. Its frame is a
// tool window's: the caption and a close box, nothing to maximise or
// minimise.
class TFormAlert : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDesignedWidth = 322;
    static constexpr int kDesignedHeight = 134;
    static constexpr int kStepPixels = 10;
    static constexpr int kStepIntervalMs = 15;
    static constexpr int kStayMs = 3000;

    enum class Phase { Built, PoppingUp, Shown, GoingAway };

    TFormAlert(); // no owner: a notice outlives whatever asked for it
    ~TFormAlert() override;

    // Shows the notice next to the taskbar and starts its life on its own.
    void Popup();

    Phase phase() const { return phase_; }
    // Client-area rectangle the notice takes when fully shown.
    QRect finalGeometry() const;
    // Pixels between the taskbar-side edge and this notice's slot.
    int stackOffset() const { return stackOffset_; }

    QLabel* Icon;
    QLabel* Label1;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Step();
    void StayElapsed();
    void FadeStep();
    void Place();
    QRect FullPlace(const QScreen& screen) const; // outer rectangle when fully shown
    QMargins FrameMargins() const;
    int OuterHeight() const;

    Phase phase_ = Phase::Built;
    int shown_ = 0; // outer pixels grown into view so far
    int fullClientHeight_ = 0;
    int stackOffset_ = 0;
    int fadeLevel_ = 0;
    bool hovered_ = false;
    QTimer stepTimer_;
    QTimer stayTimer_;
};

} // namespace lanmo::feedback
