#pragma once

// What the desktop the panel runs on provides, chosen once at start: how
// text reaches other programs, how a second start finds the first, the
// desktop's small services and the panel window's native behaviour. One
// implementation per system is built (linux_backend.cpp, win32_backend.cpp);
// start-up holds no type of any window system.

#include "panel/panel_window_policy.h"
#include "platform/descriptor_watch.h"
#include "platform/instance_guard.h"
#include "platform/system_services.h"
#include "platform/text_route.h"
#include "platform/window_handle.h"
#include "shell/error_box.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lanmo::app {

struct Backend {
    // The tracker and the typist text goes through.
    std::unique_ptr<platform::TextRoute> textRoute;
    std::unique_ptr<platform::SystemServices> system;
    std::shared_ptr<panel::PanelWindowPolicy> windowPolicy;
    // Null when no desktop can be reached for the guard.
    std::function<std::unique_ptr<platform::InstanceTransport>()> makeInstanceTransport;
    // The panel's own windows never become the target of its output.
    std::function<void(platform::WindowHandle)> adoptOwnWindow;
    std::string logLine; // which way text goes, for the log
    QString notice;      // said once the panel shows, when typing is limited
    // Set when the panel is an IBus engine: runs the callback with true when
    // the user switches to the engine and false when away, at once with the
    // present state.
    std::function<void(std::function<void(bool)>)> followEngine;
};

// First of all, started as an IBus engine: where the log goes when
// ibus-daemon throws it away.
void KeepEngineLog(bool asIBusEngine);

// Before any Qt object: nullopt when the panel can run here, else the exit
// status, the reason printed.
std::optional<int> CheckDesktop();

// The application object, made as this system needs it.
std::unique_ptr<shell::LanmoApplication> MakeApplication(int& argc, char** argv);

// After the application object; nullopt (the reason printed) when there is
// no way to type into other programs. The backend's connections are read
// through `watch` as their events arrive; it must outlive the backend.
// `asIBusEngine`: started by ibus-daemon (`lanmo --ibus`).
std::optional<Backend> OpenBackend(platform::DescriptorWatch& watch, bool asIBusEngine);

} // namespace lanmo::app
