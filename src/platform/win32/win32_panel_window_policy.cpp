#include "platform/win32/win32_panel_window_policy.h"

#include <QWidget>

#include <windows.h>

namespace lanmo::platform::win32 {

namespace {
HWND Handle(QWidget& window) {
    return reinterpret_cast<HWND>(window.winId());
}
} // namespace

void Win32PanelWindowPolicy::Prepare(QWidget& window) {
    PanelWindowPolicy::Prepare(window);
    const HWND hwnd = Handle(window); // creates the native window
    // Owned by the taskbar, the panel stays in front of it too.
    if (const HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr))
        SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(taskbar));
    const LONG_PTR extended = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE,
                      extended | WS_EX_NOACTIVATE | WS_EX_APPWINDOW | WS_EX_TOPMOST);
}

void Win32PanelWindowPolicy::ShowTopmost(QWidget& window) {
    window.show(); // without activation: Prepare set WA_ShowWithoutActivating
    const HWND hwnd = Handle(window);
    // A minimised panel comes back, still inactive: Qt's own way out of the
    // minimised state, like SW_RESTORE, activates the window.
    if (IsIconic(hwnd))
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

} // namespace lanmo::platform::win32
