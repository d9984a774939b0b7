// Time from the mouse press on the real panel to the character in the
// target, against `xdotool key` of a key of the layout in the same session
// (one xdotool reading its commands from standard input, so that starting
// the program is not counted):
// a candidate of the stroke grid (a different cell each time, as a person
// picks them) and the "，" button, typed into xterm and into a GTK 4 entry.
// Presses are 300 ms apart, as clicks of a person are, and the pointer rests
// on the control 100 ms before the press, as a person's does: the hover
// repaint of its arrival is not part of the click.
//
// A click acts on its release (a press can still be taken back by leaving the
// control), as a key acts on its press: the goal figure times a click held
// 80 ms, as a person's is, from the release. The same clicks sent as one
// press and release together (a tap) are timed from the press beside it;
// there the window manager's handling of the press is counted too (openbox
// holds every click on a managed window until it has run its bindings).
//
// Last, in xterm: from the release of a candidate click until the panel's
// pixels show the characters that follow it (screen_after_click_ms), each
// compared with what the panel paints when the server asks it for the whole
// window again.

#include "child_process.h"
#include "gtk_target.h"
#include "panel_session.h"
#include "targets.h"
#include "x_session.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

using namespace lanmo;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTrials = 30;

// What a target has received so far, as UTF-8.
class Sink {
public:
    virtual ~Sink() = default;
    virtual std::string Name() const = 0;
    virtual std::string Text() = 0;
};

class XtermSink : public Sink {
public:
    explicit XtermSink(e2e::XtermTarget& xterm) : xterm_(xterm) {}
    std::string Name() const override { return "xterm"; }
    std::string Text() override { return xterm_.Received(); }

private:
    e2e::XtermTarget& xterm_;
};

class GtkSink : public Sink {
public:
    explicit GtkSink(e2e::XSession& session) : gtk_(4, session) {}
    std::string Name() const override { return "gtk4"; }
    std::string Text() override { return gtk_.Received(); }

private:
    e2e::GtkTarget gtk_;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs send() and waits until `bytes` more have arrived; -1 if they never do.
double Time(Sink& sink, std::size_t bytes, const std::function<void()>& send) {
    const std::size_t before = sink.Text().size();
    const auto start = Clock::now();
    send();
    const auto deadline = start + 2s;
    while (sink.Text().size() < before + bytes) {
        if (Clock::now() > deadline)
            return -1;
        std::this_thread::sleep_for(50us);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
    std::vector<double> candidate, comma, tapCandidate, tapComma, key;
    int lost = 0;
};

void Button(Display* x, bool down) {
    XTestFakeButtonEvent(x, 1, down ? True : False, CurrentTime);
    XFlush(x);
}

void Press(Display* x) {
    Button(x, true);
    Button(x, false);
}

// A click where the pointer rests, timed until `bytes` more arrive.
double Click(Display* x, Sink& sink, std::size_t bytes, bool held) {
    if (!held)
        return Time(sink, bytes, [&] { Press(x); });
    Button(x, true);
    std::this_thread::sleep_for(80ms);
    return Time(sink, bytes, [&] { Button(x, false); });
}

void MoveTo(e2e::PanelSession& p, e2e::Spot spot) {
    const e2e::Spot o = p.Origin();
    XTestFakeMotionEvent(p.session.X(), -1, o.x + spot.x, o.y + spot.y, CurrentTime);
    XSync(p.session.X(), False);
    std::this_thread::sleep_for(100ms);
}

Figures Run(e2e::PanelSession& p, Sink& sink) {
    constexpr e2e::Spot kStroke1 = e2e::StrokeKey(1);
    using e2e::kComma;
    Figures f;
    Display* x = p.session.X();
    e2e::ChildProcess xdotool({"xdotool", "-"}, p.session.Env(), false, true);
    const auto keep = [&f](double ms, std::vector<double>& list) {
        if (ms < 0)
            ++f.lost;
        else
            list.push_back(ms);
    };
    for (int i = 0; i < kTrials; ++i) {
        for (const bool held : {true, false}) {
            // The stroke grid again, then one of its first four rows' cells.
            MoveTo(p, kStroke1);
            Press(x);
            std::this_thread::sleep_for(300ms);
            const e2e::Spot cell{3 + 188 + 1 + (i % 6) * 26 + 13, 82 + 1 + (i / 6 % 4) * 23 + 11};
            MoveTo(p, cell);
            keep(Click(x, sink, 3, held), held ? f.candidate : f.tapCandidate);
            std::this_thread::sleep_for(300ms);
            MoveTo(p, kComma);
            keep(Click(x, sink, 3, held), held ? f.comma : f.tapComma);
            std::this_thread::sleep_for(300ms);
        }
        keep(Time(sink, 1, [&] { xdotool.Write("key a\n"); }), f.key);
        std::this_thread::sleep_for(300ms);
    }
    return f;
}

// The candidates right of the stroke keys, where the follow-up characters
// appear after a click.
constexpr e2e::Area kCandidates{3 + 188, 82, 356 - 3 - 188, 237 - 82};

// What the candidates area shows once the panel has painted everything it
// holds: the server asks it to paint the whole window again first.
std::string Repainted(e2e::PanelSession& p) {
    std::this_thread::sleep_for(300ms);
    XClearArea(p.session.X(), p.window_, 0, 0, 0, 0, True);
    XSync(p.session.X(), False);
    std::this_thread::sleep_for(300ms);
    return p.Pixels(kCandidates);
}

// From the release of a held click on a stroke candidate until the screen
// shows the characters that follow it; -1 where it never does (5 s).
std::vector<double> ScreenAfterClick(e2e::PanelSession& p) {
    constexpr int kCells = 12;
    Display* x = p.session.X();
    const auto clickCell = [&](int i) {
        MoveTo(p, e2e::StrokeKey(1));
        Press(x);
        std::this_thread::sleep_for(300ms);
        MoveTo(p, {3 + 188 + 1 + (i % 6) * 26 + 13, 82 + 1 + (i / 6) * 23 + 11});
        Button(x, true);
        std::this_thread::sleep_for(80ms);
    };
    std::vector<std::string> shown(kCells);
    for (int i = 0; i < kCells; ++i) {
        clickCell(i);
        Button(x, false);
        shown[std::size_t(i)] = Repainted(p);
    }
    std::vector<double> ms;
    for (int trial = 0; trial < kTrials; ++trial) {
        const int i = trial % kCells;
        clickCell(i);
        const std::string before = p.Pixels(kCandidates);
        const auto start = Clock::now();
        Button(x, false);
        double took = -1;
        while (Clock::now() - start < 5s) {
            if (p.Pixels(kCandidates) == shown[std::size_t(i)] && before != shown[std::size_t(i)]) {
                took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
            std::this_thread::sleep_for(200us);
        }
        if (took < 0)
            std::fprintf(stderr, "trial %d: cell %d never shown\n", trial, i);
        ms.push_back(took);
        std::this_thread::sleep_for(300ms);
    }
    return ms;
}

} // namespace

int main() {
    std::signal(SIGPIPE, SIG_IGN); // an xdotool that died shows as lost keys
    e2e::PanelSession p;
    double worst = 0, worstTap = 0;
    int lost = 0;
    const auto ratio = [](std::vector<double> clicks, const std::vector<double>& more,
                          const std::vector<double>& keys) {
        clicks.insert(clicks.end(), more.begin(), more.end());
        return Median(clicks) / Median(keys);
    };
    const auto report = [&](Sink& sink) {
        const Figures f = Run(p, sink);
        const double held = ratio(f.candidate, f.comma, f.key);
        const double tap = ratio(f.tapCandidate, f.tapComma, f.key);
        const std::string label = sink.Name();
        const char* name = label.c_str();
        std::printf("%s_click_candidate_median_ms: %.2f\n", name, Median(f.candidate));
        std::printf("%s_click_comma_median_ms: %.2f\n", name, Median(f.comma));
        std::printf("%s_tap_candidate_median_ms: %.2f\n", name, Median(f.tapCandidate));
        std::printf("%s_tap_comma_median_ms: %.2f\n", name, Median(f.tapComma));
        std::printf("%s_xdotool_key_median_ms: %.2f\n", name, Median(f.key));
        std::printf("%s_click_to_text_vs_xdotool_key: %.3f\n", name, held);
        std::printf("%s_tap_to_text_vs_xdotool_key: %.3f\n", name, tap);
        std::fflush(stdout);
        worst = std::max(worst, held);
        worstTap = std::max(worstTap, tap);
        lost += f.lost;
    };
    {
        e2e::XtermTarget xterm(p.session, true);
        if (!p.Start()) {
            std::fprintf(stderr, "the panel did not start\n");
            return 1;
        }
        p.session.Activate(xterm.Client());
        e2e::WaitFor([&] { return p.session.FocusClient() == xterm.Client(); });
        XtermSink sink(xterm);
        report(sink);
        const std::vector<double> screen = ScreenAfterClick(p);
        std::vector<double> shown;
        std::copy_if(screen.begin(), screen.end(), std::back_inserter(shown),
                     [](double ms) { return ms >= 0; });
        std::printf("screen_after_click_never_shown: %zu\n", screen.size() - shown.size());
        std::printf("screen_after_click_ms: %.1f\n",
                    shown.size() == screen.size() ? Median(shown) : -1.0);
    }
    {
        GtkSink sink(p.session);
        report(sink);
    }
    std::printf("tap_to_text_vs_xdotool_key: %.3f\n", worstTap);
    std::printf("click_to_text_vs_xdotool_key: %.3f\n", worst);
    std::printf("click_to_text_lost: %d\n", lost);
    return 0;
}
