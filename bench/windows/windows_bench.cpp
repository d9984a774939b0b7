// The Windows edition under Wine against the Linux build, on the same
// machine in the same run (usage: windows_bench SETUP.EXE).
//
// linux_start_ms, wine_start_ms: from starting the program (the fork of the
// native build-release lanmo, or of `wine lanmo.exe` installed from the
// setup) to its panel's window mapped at full size on the X server, where
// both editions become visible; the X tree looked at every 5 ms. The
// median of kStarts starts after one start that is not counted, so that both
// start warm: the files in the page cache and, under Wine, the prefix's
// wineserver running and the installed program run once. The panel is ended
// between starts once it has loaded (SIGTERM on Linux, `taskkill /f` under
// Wine) and its window gone before the next.
//
// linux_click_to_text_ms, wine_click_to_text_ms: from the XTest press on a
// candidate of the stroke grid (a different cell each time) and on the "，"
// button to the character in the target, the median over both: xterm on
// Linux (its input file polled, as bench/typing does), notepad under Wine
// (probe.exe's watch mode: one process already running, reading notepad's
// text every millisecond in-process and printing each change, so no probe
// start is counted). The pacing is bench/typing's click_bench's: the pointer
// rests on the control 100 ms before the press, presses 300 ms apart.

#include "child_process.h"
#include "panel_session.h"
#include "panel_window.h"
#include "targets.h"
#include "wine_session.h"
#include "x_session.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>

using namespace lanmo;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kStarts = 7;
constexpr int kClickTrials = 20;
constexpr char kCaption[] = "岚墨输入法";
constexpr char kInstallDir[] = R"(%LOCALAPPDATA%\Programs\Lanmo)";

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? -1 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures {
    std::vector<double> start, candidate, comma;
    int lost = 0; // clicks whose character never came

    void Add(double ms, std::vector<double>& list) {
        if (ms < 0)
            ++lost;
        else
            list.push_back(ms);
    }
    // The first start only warms; every start shows, for judging the noise.
    void AddStart(const char* name, int i, double ms) {
        std::fprintf(stderr, "%s start %d: %.1f ms%s\n", name, i, ms, i ? "" : " (not counted)");
        if (i > 0 && ms >= 0)
            start.push_back(ms);
    }
    double Click() const {
        std::vector<double> all = candidate;
        all.insert(all.end(), comma.begin(), comma.end());
        return Median(all);
    }
};

// The spread behind a median, for judging how noisy it is.
void PrintSpread(const char* name, std::vector<double> values) {
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    std::fprintf(stderr, "%s: n %zu, min %.1f, median %.1f, max %.1f ms\n", name, values.size(),
                 values.front(), Median(values), values.back());
}

Window Root(Display* x) {
    return DefaultRootWindow(x);
}

// Times one start: start() forks the program; ms until its panel is mapped,
// or -1 after a minute.
double TimeStart(Display* x, const std::string& wmClass,
                 const std::function<std::unique_ptr<e2e::ChildProcess>()>& start,
                 std::unique_ptr<e2e::ChildProcess>& process) {
    const auto t0 = Clock::now();
    process = start();
    Window panel = 0;
    while (!(panel = e2e::FindPanel(x, Root(x), 1.0, wmClass))) {
        if (Clock::now() - t0 > 60s)
            return -1;
        // Each look walks the X tree; a busier loop would take the CPU
        // from the start it times.
        std::this_thread::sleep_for(5ms);
    }
    const double ms = MsSince(t0);
    // Ended only once it has loaded, as a user's panel is: one killed while
    // loading makes the next start slower.
    e2e::WaitUntilLoaded(x, panel, 60s);
    return ms;
}

void Press(Display* x) {
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);
}

void MoveTo(Display* x, e2e::Spot origin, e2e::Spot spot) {
    XTestFakeMotionEvent(x, -1, origin.x + spot.x, origin.y + spot.y, CurrentTime);
    XSync(x, False);
    std::this_thread::sleep_for(100ms);
}

// The stroke key 一, then a candidate, then "，", kClickTrials times; `time`
// runs its argument (the press) and returns the ms until the target changed,
// or -1.
void Clicks(Display* x, e2e::Spot origin,
            const std::function<double(const std::function<void()>&)>& time, Figures& f) {
    const auto press = [&] { Press(x); };
    for (int i = 0; i < kClickTrials; ++i) {
        MoveTo(x, origin, e2e::StrokeKey(1));
        Press(x);
        std::this_thread::sleep_for(300ms);
        const e2e::Spot cell{3 + 188 + 1 + (i % 6) * 26 + 13, 82 + 1 + (i / 6 % 4) * 23 + 11};
        MoveTo(x, origin, cell);
        f.Add(time(press), f.candidate);
        std::this_thread::sleep_for(300ms);
        MoveTo(x, origin, e2e::kComma);
        f.Add(time(press), f.comma);
        std::this_thread::sleep_for(300ms);
    }
}

bool Native(Figures& f) {
    e2e::PanelSession p;
    Display* x = p.session.X();
    for (int i = 0; i <= kStarts; ++i) {
        std::unique_ptr<e2e::ChildProcess> panel;
        const double ms = TimeStart(
            x, "lanmo", [&] { return p.StartPanel(); }, panel);
        f.AddStart("linux", i, ms);
        panel->Signal(SIGTERM);
        panel->WaitExit(20s);
        panel.reset();
        e2e::WaitFor([&] { return !e2e::FindPanel(x, Root(x)); }, 10s);
    }

    e2e::XtermTarget xterm(p.session, true);
    if (!p.Start()) {
        std::fprintf(stderr, "the Linux panel did not start\n");
        return false;
    }
    p.session.Activate(xterm.Client());
    e2e::WaitFor([&] { return p.session.FocusClient() == xterm.Client(); });
    const auto time = [&](const std::function<void()>& send) {
        const std::size_t before = xterm.Received().size();
        const auto t0 = Clock::now();
        send();
        while (xterm.Received().size() < before + 3) { // one CJK character in UTF-8
            if (Clock::now() - t0 > 2s)
                return -1.0;
            std::this_thread::sleep_for(50us);
        }
        return MsSince(t0);
    };
    Clicks(x, p.Origin(), time, f);
    return true;
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

bool Wine(const std::string& setup, Figures& f) {
    e2e::WineSession wine;
    Display* x = wine.X().X();
    wine.Run({setup, "/S"});
    const std::string program =
        FirstLine(wine.Run({"cmd", "/c", std::string("echo ") + kInstallDir})) +
        R"(\bin\lanmo.exe)";

    const auto end = [&](std::unique_ptr<e2e::ChildProcess>& panel) {
        wine.Run({"taskkill", "/f", "/im", "lanmo.exe"});
        panel->WaitExit(20s);
        panel.reset();
        e2e::WaitFor([&] { return !e2e::FindPanel(x, Root(x), 1.0, "lanmo.exe"); }, 10s);
    };
    for (int i = 0; i <= kStarts; ++i) {
        std::unique_ptr<e2e::ChildProcess> panel;
        const double ms = TimeStart(
            x, "lanmo.exe", [&] { return wine.Start({program}); }, panel);
        f.AddStart("wine", i, ms);
        if (ms < 0 && i == 0) {
            std::fprintf(stderr, "no panel window of class lanmo.exe from %s\n", program.c_str());
            return false;
        }
        end(panel);
    }

    const auto panel = wine.Start({program});
    const auto window = wine.WaitForWindow(kCaption, 60s);
    const Window xWindow = e2e::FindPanel(x, Root(x), 1.0, "lanmo.exe");
    if (!window || !xWindow) {
        std::fprintf(stderr, "the panel under Wine did not show\n");
        return false;
    }
    e2e::WaitUntilLoaded(x, xWindow, 60s);
    if (!wine.StartNotepad()) {
        std::fprintf(stderr, "notepad did not start\n");
        return false;
    }
    wine.X().Activate(wine.X().WaitForActive("notepad.exe"));
    e2e::WaitFor(
        [&] {
            const auto focus = wine.Focus();
            return focus && focus->foregroundClass == "Notepad" && focus->focusClass == "Edit";
        },
        10s);

    e2e::ChildProcess watch({"wine", LANMO_WINDOWS_PROBE, "watch", "Notepad", "3600000"},
                            wine.Env(), true);
    if (!watch.ReadLine(30s)) {
        std::fprintf(stderr, "probe.exe watch read no notepad\n");
        return false;
    }
    const auto time = [&](const std::function<void()>& send) {
        while (watch.ReadLine(0ms)) {
        }
        const auto t0 = Clock::now();
        send();
        return watch.ReadLine(2s) ? MsSince(t0) : -1.0;
    };
    Clicks(x, {window->x, window->y}, time, f);
    std::fprintf(stderr, "notepad holds: %s\n", wine.NotepadText().value_or("(none)").c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: windows_bench SETUP.EXE\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    Figures native, wine;
    if (!Native(native) || !Wine(argv[1], wine))
        return 1;
    for (const auto& [name, f] : {std::pair{"linux", &native}, {"wine", &wine}}) {
        const std::string n = name;
        PrintSpread((n + " start").c_str(), f->start);
        PrintSpread((n + " click candidate").c_str(), f->candidate);
        PrintSpread((n + " click comma").c_str(), f->comma);
    }
    std::printf("linux_start_ms: %.1f\n", Median(native.start));
    std::printf("wine_start_ms: %.1f\n", Median(wine.start));
    std::printf("linux_click_to_text_ms: %.2f\n", native.Click());
    std::printf("wine_click_to_text_ms: %.2f\n", wine.Click());
    std::printf("click_to_text_lost: %d\n", native.lost + wine.lost);
    std::printf("start_lost: %d\n", int(2 * kStarts - native.start.size() - wine.start.size()));
    return 0;
}
