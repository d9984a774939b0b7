// Time from the mouse press on the real panel to the character in a native
// GTK 4 entry under headless GNOME Shell, the panel being the IBus engine,
// against a bare engine committing the same character on a signal, a byte
// written to its FIFO (the cost of IBus and GNOME Shell alone). The press comes through Mutter's
// RemoteDesktop mouse, as a person's does; presses come 300 ms apart and
// the pointer rests on the control 100 ms before. Clicks are a stroke-grid
// candidate (a different cell each time) and the "，" button.

#include "gnome_remote_control.h"
#include "gnome_shell_server.h"
#include "package_query.h"
#include "panel_session.h"
#include "time_until_shown.h"
#include "wayland_targets.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>

using namespace lanmo;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTrials = 30;
constexpr int kWidth = 1280, kHeight = 800;

using bench::Median;
using bench::TimeUntilShown;

// GNOME Shell with `engine` the active input source, a person at it and a
// GTK 4 entry holding the focus.
struct Gnome {
    std::unique_ptr<e2e::GnomeShellServer> shell;
    std::unique_ptr<e2e::GnomeRemoteControl> person;
    std::unique_ptr<e2e::WaylandTarget> entry;

    explicit Gnome(const std::string& engine) {
        shell = std::make_unique<e2e::GnomeShellServer>(e2e::GnomeShellServer::Options{
            {LANMO_IBUS_COMPONENTS, LANMO_BARE_COMPONENTS}, {{"ibus", engine}, {"xkb", "us"}}});
        std::string why;
        person = e2e::GnomeRemoteControl::Connect(shell->SessionBus(), kWidth, kHeight, why);
        if (!person || !person->LeaveOverview())
            throw std::runtime_error("no RemoteDesktop session: " + why);
        entry = e2e::StartLaunchedTarget(
            "gtk4", [&](const auto& argv, const auto& env) { return shell->InSession(argv, env); });
        if (!entry->WaitUntilActive())
            throw std::runtime_error("the GTK 4 entry did not become active");
    }
};

// The errors and press-to-character times of the panel's clicks.
void ClickThePanel(std::vector<double>& clicks, int& errors) {
    Gnome gnome("lanmo");
    e2e::PanelSession panel(e2e::ExistingServer{gnome.shell->DisplayName()});
    Display* x = panel.session.X();
    if (!e2e::WaitFor(
            [&] { return (panel.window_ = e2e::FindPanel(x, DefaultRootWindow(x))) != 0; }, 90s) ||
        !e2e::WaitUntilLoaded(x, panel.window_, 60s))
        throw std::runtime_error("ibus-daemon did not start the panel");
    const e2e::Spot o = panel.Origin();
    auto rest = [&](e2e::Spot s) {
        gnome.person->MoveTo(o.x + s.x, o.y + s.y);
        std::this_thread::sleep_for(100ms);
    };
    auto click = [&] {
        gnome.person->Press();
        gnome.person->Release();
    };
    const std::string strokeOne = e2e::Dict({"get", "StrokeCharacters", "1"});
    std::string expected;
    auto measure = [&](double ms) {
        if (ms < 0) {
            ++errors;
            expected = gnome.entry->Typed(); // go on from what arrived
        } else {
            clicks.push_back(ms);
        }
        std::this_thread::sleep_for(300ms);
    };
    for (int i = 0; i < kTrials; ++i) {
        rest(e2e::StrokeKey(1));
        click();
        std::this_thread::sleep_for(300ms);
        const int row = i / 6 % 4, column = i % 6;
        rest(e2e::CandidateCell(row, column));
        expected += e2e::Character(strokeOne, row * 6 + column);
        measure(TimeUntilShown(*gnome.entry, expected, click));
        rest(e2e::kComma);
        expected += "，";
        measure(TimeUntilShown(*gnome.entry, expected, click));
    }
}

// The bare engine's signal-to-character times; lost or wrong ones count as
// errors.
void SignalTheBareEngine(std::vector<double>& commits, int& errors) {
    Gnome gnome("lanmo-bare");
    const auto fifoPath = gnome.shell->SharedFolder() / "bare-engine.fifo";
    int fifo = -1;
    if (!e2e::WaitFor(
            [&] {
                return (fifo = ::open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0;
            },
            60s))
        throw std::runtime_error("ibus-daemon did not start the bare engine");
    // The engine makes its FIFO before ibus-daemon has focused it: commits
    // count once one has arrived.
    if (!e2e::WaitFor(
            [&] {
                (void)!::write(fifo, "!", 1);
                std::this_thread::sleep_for(100ms);
                return !gnome.entry->Typed().empty();
            },
            30s))
        throw std::runtime_error("the bare engine commits nothing");
    std::this_thread::sleep_for(300ms);
    std::string expected = gnome.entry->Typed();
    for (int i = 0; i < 2 * kTrials; ++i) {
        expected += "，";
        const double ms =
            TimeUntilShown(*gnome.entry, expected, [&] { (void)!::write(fifo, "!", 1); });
        if (ms < 0) {
            ++errors;
            expected = gnome.entry->Typed();
        } else {
            commits.push_back(ms);
        }
        std::this_thread::sleep_for(300ms);
    }
    ::close(fifo);
}

} // namespace

int main() {
    if (const std::string why = e2e::GnomeShellServer::CannotRunHere(); !why.empty()) {
        std::fprintf(stderr, "headless GNOME Shell cannot run here: %s\n", why.c_str());
        return 1;
    }
    std::vector<double> clicks, bare;
    int errors = 0, bareErrors = 0;
    try {
        ClickThePanel(clicks, errors);
        SignalTheBareEngine(bare, bareErrors);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("gnome_click_ms: %.2f\n", Median(clicks));
    std::printf("gnome_bare_engine_ms: %.2f\n", Median(bare));
    std::printf("gnome_click_vs_bare_engine: %.3f\n",
                bare.empty() ? 0.0 : Median(clicks) / Median(bare));
    std::printf("gnome_bare_engine_errors: %d\n", bareErrors);
    std::printf("gnome_errors: %d\n", errors);
    return 0;
}
