#pragma once

// The panel window on Windows: owned by the taskbar, topmost, with its own
// taskbar entry, and never activated. Qt's "does not accept focus" answers
// WM_MOUSEACTIVATE with MA_NOACTIVATE but leaves WS_EX_NOACTIVATE off; a
// click activates the window unless both are there.

#include "panel/panel_window_policy.h"

namespace lanmo::platform::win32 {

class Win32PanelWindowPolicy final : public panel::PanelWindowPolicy {
public:
    void Prepare(QWidget& window) override;
    void ShowTopmost(QWidget& window) override;
};

} // namespace lanmo::platform::win32
