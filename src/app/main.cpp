// Start-up and shutdown of the panel, in their fixed order.

#include "app/backend.h"
#include "app/command_line.h"
#include "app/panel_scale.h"
#include "app/qt_descriptor_watch.h"
#include "build_config.h"
#include "feedback/show_alert.h"
#include "panel/ime_form.h"
#include "platform/instance_guard.h"
#include "platform/start_again.h"
#include "shell/application.h"
#include "shell/error_box.h"
#include "shell/panel_size.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// How long a panel started by hand has to quit for the IBus engine: its
// loop ends as soon as it reads the request, unless it is busy loading.
constexpr std::chrono::seconds kHandOverWait{10};

// The panel's whole life; startAgain is set when it ends to come back at
// another size.
int RunPanel(int& argc, char** argv, bool& startAgain) {
    using namespace lanmo;

    // Asked from a terminal, perhaps without a display: answered before Qt.
    if (const auto status = app::AnswerFromCommandLine(argc, argv, stdout))
        return *status;
    const bool asIBusEngine = app::StartedAsIBusEngine(argc, argv);
    app::KeepEngineLog(asIBusEngine);
    if (const auto status = app::CheckDesktop())
        return *status;

    // 1. The libraries and the application object. The handwriting pad needs
    // every pointer sample: Qt would otherwise merge the moves that pile up
    // while the panel is busy, and the ink would jump.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    app::PanelScale scale(shell::StoredPanelSize());
    const auto qapp = app::MakeApplication(argc, argv);
    scale.GiveBack();

    // The backend's connections and the guard's are read as their events
    // arrive, by the event loop.
    app::QtDescriptorWatch eventLoopWatch;
    auto backend = app::OpenBackend(eventLoopWatch, asIBusEngine);
    if (!backend)
        return 1;
    std::fprintf(stderr, "%s\n", backend->logLine.c_str());

    shell::ApplicationParts parts;
    parts.textRoute = std::move(backend->textRoute);
    parts.system = std::move(backend->system);
    parts.package.password = QString::fromUtf8(config::kPackagePassword);
    parts.reportError = shell::ShowErrorBox;
    shell::Application app(std::move(parts));

    // 3. The single-instance guard, last of the initialisations; it is torn
    // down first, being declared after the application.
    platform::InstanceGuard guard(backend->makeInstanceTransport());
    if (!guard.acquire()) {
        if (!asIBusEngine) {
            // 5. Another panel runs: it shows itself, and nothing is built here.
            guard.askRunningToShow();
            return 0;
        }
        // The input source the user chose is nothing without its engine:
        // a panel started by hand makes way.
        if (!guard.TakeOver(kHandOverWait))
            std::fputs("lanmo: the running panel did not make way; the engine runs beside it\n",
                       stderr);
    }

    panel::SetPanelWindowPolicy(backend->windowPolicy);
    // 6.–8. The endpoint module, the application module, the panel.
    app.Build();
    if (backend->adoptOwnWindow)
        backend->adoptOwnWindow(static_cast<platform::WindowHandle>(app.IMEForm()->winId()));

    // Messages of later starts.
    guard.onShowRequested = [&app] { app.IMEForm()->ShowPanelTopmost(); };
    guard.panelWindow = [&app] {
        return static_cast<platform::WindowHandle>(app.IMEForm()->winId());
    };
    // An installer waits for this process to end before it replaces the
    // files, an IBus engine before it takes the lock: exit() also leaves a
    // menu's or a dialog's loop at once, where quit() would wait for them.
    guard.onQuitRequested = [&app] {
        std::fputs("lanmo: asked to end (an installer or the IBus engine); this panel ends\n",
                   stderr);
        app.IMEForm()->close();
        QCoreApplication::exit(0);
    };
    guard.Watch(eventLoopWatch);

    // 9. The message loop, with the panel shown; as an IBus engine, while
    // the user has switched to it.
    if (backend->followEngine)
        backend->followEngine([&app](bool enabled) {
            if (enabled)
                app.IMEForm()->ShowPanelTopmost();
            else
                app.IMEForm()->HidePanelTopmost();
        });
    else
        app.IMEForm()->show();
    if (!backend->notice.isEmpty())
        feedback::ShowAlert(backend->notice, feedback::AlertKind::Warning, QString(), QString());
    const int status = qapp->exec();
    startAgain = app.StartAgainRequested();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // Qt takes its own arguments out of argv; a new start gets them all.
    const std::vector<char*> given(argv, argv + argc + 1);
    bool startAgain = false;
    const int status = RunPanel(argc, argv, startAgain);
    // Everything of this run is gone now, its instance lock with it.
    if (startAgain && lanmo::platform::StartAgain(const_cast<char**>(given.data())))
        return 0;
    return status;
}
