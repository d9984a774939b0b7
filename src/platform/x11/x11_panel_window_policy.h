#pragma once

// The panel window on X11: a window that no common window manager gives the
// keyboard focus, kept above the others, and brought back by "show" from
// wherever the manager put it (minimised, or hidden to show the desktop).

#include "panel/panel_window_policy.h"

#include <memory>

class QSocketNotifier;

namespace lanmo::platform::x11 {

class X11PanelWindowPolicy : public panel::PanelWindowPolicy {
public:
    // Managed: the manager stacks it above the others; no input and no
    // WM_TAKE_FOCUS (ICCCM's no-input model) keep the focus where it is.
    // Override: override-redirect, unseen by the manager.
    enum class Mode { Managed, Override };
    explicit X11PanelWindowPolicy(Mode mode);
    ~X11PanelWindowPolicy() override;
    // Measured: with no input and no WM_TAKE_FOCUS most managers leave the
    // focus alone, but XWayland's compositors and i3 focus any managed
    // window that is clicked; there the window bypasses the manager.
    static Mode ModeForServer();

    Qt::WindowFlags Flags() const override;
    Qt::WindowFlags NoticeFlags(Qt::WindowFlags wanted) const override;
    void Prepare(QWidget& window) override;
    void ShowTopmost(QWidget& window) override;

private:
    void KeepOnTop(unsigned long window);

    Mode mode_;
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

} // namespace lanmo::platform::x11
