#include "panel/panel_window_policy.h"

#include <QWidget>

namespace lanmo::panel {

Qt::WindowFlags PanelWindowPolicy::Flags() const {
    return Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
           Qt::WindowDoesNotAcceptFocus;
}

void PanelWindowPolicy::Prepare(QWidget& window) {
    // A click must never take the focus from the program being typed into.
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt shows tooltips only in the active window, which the panel never is.
    window.setAttribute(Qt::WA_AlwaysShowToolTips);
}

void PanelWindowPolicy::ShowTopmost(QWidget& window) {
    // A window the window manager minimised is still visible to Qt: show()
    // alone would leave it iconic.
    if (window.windowState() & Qt::WindowMinimized)
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
}

void PanelWindowPolicy::Hide(QWidget& window) {
    window.hide();
}

void PanelWindowPolicy::Move(QWidget& window, QPoint topLeft) {
    window.move(topLeft);
}

namespace {
std::shared_ptr<PanelWindowPolicy>& Installed() {
    static std::shared_ptr<PanelWindowPolicy> policy;
    return policy;
}
} // namespace

void SetPanelWindowPolicy(std::shared_ptr<PanelWindowPolicy> policy) {
    Installed() = std::move(policy);
}

std::shared_ptr<PanelWindowPolicy> CurrentPanelWindowPolicy() {
    if (!Installed())
        Installed() = std::make_shared<PanelWindowPolicy>();
    return Installed();
}

} // namespace lanmo::panel
