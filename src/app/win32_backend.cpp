// The backend of Windows: characters posted to the focus of the foreground
// window's thread, the guard on a named mutex and a registered message.

#include "app/backend.h"
#include "platform/win32/win32_instance_transport.h"
#include "platform/win32/win32_panel_window_policy.h"
#include "platform/win32/win32_system_services.h"
#include "platform/win32/win32_text_route.h"

namespace lanmo::app {

void KeepEngineLog(bool) {} // no IBus on Windows

std::optional<int> CheckDesktop() {
    return std::nullopt; // a Windows session always has its desktop
}

std::unique_ptr<shell::LanmoApplication> MakeApplication(int& argc, char** argv) {
    return std::make_unique<shell::LanmoApplication>(argc, argv);
}

// Win32 keeps no connection of its own: its messages come with the loop's.
std::optional<Backend> OpenBackend(platform::DescriptorWatch&, bool) {
    Backend backend;
    // Made here, on the user-interface thread: the panel's windows are that
    // thread's.
    backend.textRoute = std::make_unique<platform::win32::Win32TextRoute>();
    backend.system = std::make_unique<platform::win32::Win32SystemServices>();
    backend.windowPolicy = std::make_shared<platform::win32::Win32PanelWindowPolicy>();
    backend.makeInstanceTransport = [] { return platform::win32::MakeWin32InstanceTransport(); };
    // The panel is never activated, so it never is the foreground window
    // that text goes to.
    backend.logLine = "lanmo: typing with WM_CHAR into the foreground window's focus";
    return backend;
}

} // namespace lanmo::app
