// Time from the mouse press on the real panel to the character in a native
// GTK 4 entry under headless sway, through the compositor's virtual
// keyboard, against wtype typing the same characters: each wtype run types
// one, as each click does, started with the smallest `-s` sleep at which
// wtype types exactly (without one it loses the first key about half the
// time; its time counts from the start of the process, which is what a
// caller of wtype waits for).
// Clicks are the "，" button and a stroke-grid candidate (a different cell
// each time); presses come 300 ms apart and the pointer rests on the control
// 100 ms before, as a person's does.
// Then the two windows that keep the focus on wlroots, weighed alike with a
// bare stand-in (window_trial) that types "，" on each press: an
// override-redirect X window under XWayland, as the panel is, and a layer
// surface: click to text, and whether the entry kept the focus.

#include "desktop.h"
#include "package_query.h"
#include "panel_session.h"
#include "time_until_shown.h"
#include "virtual_pointer.h"
#include "wayland_targets.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>

using namespace lanmo;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTrials = 30;

using bench::Median;
using bench::TimeUntilShown;

} // namespace

// The stand-in window of `mode` clicked kTrials times at rest; the median
// click-to-text time, or -1 if a character was lost or the entry lost the
// focus.
double WindowTrial(const std::string& mode) {
    e2e::SwayServer sway;
    const std::string socket = sway.WaylandSocket().string();
    auto mouse = e2e::VirtualPointer::Connect(socket, 1280, 800);
    if (!mouse)
        return -1;
    constexpr int kX = 800, kY = 400;
    e2e::ChildProcess trial({LANMO_WINDOW_TRIAL, mode, std::to_string(kX), std::to_string(kY)},
                            {{"WAYLAND_DISPLAY", socket}, {"DISPLAY", sway.DisplayName()}}, true);
    if (trial.ReadLine(30s) != "ready")
        return -1;
    auto target = e2e::StartWaylandTarget("gtk4", sway);
    std::string expected;
    std::vector<double> clicks;
    for (int i = 0; i < kTrials; ++i) {
        mouse->MoveTo(kX + 100 + i % 7 * 20, kY + 100 + i % 5 * 20);
        std::this_thread::sleep_for(100ms);
        expected += "，";
        const double ms = TimeUntilShown(*target, expected, [&] {
            mouse->Press();
            mouse->Release();
        });
        if (ms < 0)
            return -1;
        clicks.push_back(ms);
        std::this_thread::sleep_for(300ms);
    }
    return e2e::FocusedView(sway) == target->Name() ? Median(clicks) : -1;
}

int main() {
    for (const char* mode : {"x11", "layer"})
        std::printf("window_trial_%s_click_median_ms: %.2f\n", mode, WindowTrial(mode));
    std::fflush(stdout);
    e2e::SwayServer sway;
    const std::string socket = sway.WaylandSocket().string();
    auto mouse = e2e::VirtualPointer::Connect(socket, 1280, 800);
    if (!mouse) {
        std::fprintf(stderr, "no virtual pointer\n");
        return 1;
    }
    e2e::PanelSession panel(e2e::ExistingServer{sway.DisplayName()});
    panel.extraEnv = {{"WAYLAND_DISPLAY", socket}, {"XDG_SESSION_TYPE", "wayland"}};
    if (!panel.Start()) {
        std::fprintf(stderr, "the panel did not start\n");
        return 1;
    }
    auto target = e2e::StartWaylandTarget("gtk4", sway);
    const e2e::Spot o = panel.Origin();
    auto rest = [&](e2e::Spot s) {
        mouse->MoveTo(o.x + s.x, o.y + s.y);
        std::this_thread::sleep_for(100ms);
    };

    constexpr e2e::Spot kStroke1 = e2e::StrokeKey(1);
    using e2e::kComma;
    const std::string strokeOne = e2e::Dict({"get", "StrokeCharacters", "1"});
    std::string expected;
    std::vector<double> clicks;
    int errors = 0;
    auto measure = [&](double ms) {
        if (ms < 0) {
            ++errors;
            expected = target->Typed(); // go on from what arrived
        } else {
            clicks.push_back(ms);
        }
        std::this_thread::sleep_for(300ms);
    };
    for (int i = 0; i < kTrials; ++i) {
        rest(kStroke1);
        mouse->Press();
        mouse->Release();
        std::this_thread::sleep_for(300ms);
        const int row = i / 6 % 4, column = i % 6;
        rest({3 + 188 + 1 + column * 26 + 13, 82 + 1 + row * 23 + 11});
        expected += e2e::Character(strokeOne, row * 6 + column);
        measure(TimeUntilShown(*target, expected, [&] {
            mouse->Press();
            mouse->Release();
        }));
        rest(kComma);
        expected += "，";
        measure(TimeUntilShown(*target, expected, [&] {
            mouse->Press();
            mouse->Release();
        }));
    }

    // wtype: the smallest sleep before its keys at which ten runs in a row
    // type exactly, then the same number of runs as clicks.
    const std::map<std::string, std::string> env{{"WAYLAND_DISPLAY", socket},
                                                 {"XDG_RUNTIME_DIR", "/tmp"}};
    auto wtype = [&](int sleepMs) {
        expected += "，";
        const double ms = TimeUntilShown(*target, expected, [&] {
            e2e::ChildProcess run({"wtype", "-s", std::to_string(sleepMs), "，"}, env);
            run.WaitExit();
        });
        if (ms < 0)
            expected = target->Typed();
        std::this_thread::sleep_for(300ms);
        return ms;
    };
    int sleepMs = -1;
    for (const int candidate : {0, 1, 2, 5, 10, 20, 50, 100}) {
        int exact = 0;
        while (exact < 10 && wtype(candidate) >= 0)
            ++exact;
        if (exact == 10) {
            sleepMs = candidate;
            break;
        }
    }
    std::vector<double> wtypes;
    for (int i = 0; sleepMs >= 0 && i < int(clicks.size()); ++i)
        if (const double ms = wtype(sleepMs); ms >= 0)
            wtypes.push_back(ms);

    std::printf("wayland_click_median_ms: %.2f\n", Median(clicks));
    std::printf("wtype_exact_at_sleep_ms: %d\n", sleepMs);
    std::printf("wtype_median_ms: %.2f\n", Median(wtypes));
    std::printf("wayland_click_vs_wtype: %.3f\n",
                wtypes.empty() ? 0.0 : Median(clicks) / Median(wtypes));
    std::printf("wayland_errors: %d\n", errors);
    return 0;
}
