// The real panel clicked at random for a long time in every input mode,
// under a private X server with openbox and a terminal being typed into.
// It must neither crash nor hang nor keep growing, and must still type and
// leave the focus where it was at the end.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>

#include "process_figures.h"
#include "soak_panel.h"
#include "targets.h"
#include "x_session.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace lanmo::soak {
namespace {

using namespace std::chrono_literals;

constexpr int kModes = 6;
constexpr int kHandwritingMode = 5;
constexpr int kClicksPerMode = 10000;
constexpr int kWarmUpClicks = 1000;
constexpr int kSampleEvery = 1000;
// Clicks sent before waiting for the panel to catch up: enough to keep the
// X server and the panel busy, few enough that a hang shows at once.
constexpr int kBatch = 50;
constexpr auto kCatchUp = 30s;

// How far the panel's resident memory may end above its level after the
// warm-up. After a thousand clicks every grid, list and picture of a mode
// has been built; what still grows is bounded: the glyph cache takes in
// characters not drawn before (some hundred bytes each, and the random
// walk keeps meeting new ones) and the allocator keeps freed pages.
// A leak of a kilobyte per click would overshoot it within the mode.
constexpr long kGrowthSlackKiB = 6 * 1024;
// Handwriting adds what the local recognizer remembers of earlier inks to
// find where strokes begin (bounded by count and size), the queries in
// flight, and glyphs: its candidates reach all 8,105 characters, so the
// random ink keeps meeting new ones. Strokes piling up queries faster than
// the recognizer answers them used to add tens of MiB here.
constexpr long kRecognizerMemoryKiB = 8 * 1024;

// Where the panel's controls lie (356 × 237): the tabs at y 22 to 47, the
// input row at y 48 to 75, the grids area at y 82 to 233, all from x 3 to
// 352. The head row above the tabs holds the buttons that hide the panel
// and the search button ends the tab strip: no random click goes there.
struct Area {
    int left, top, width, height;
};
constexpr Area kInputRow{3, 48, 350, 28};
constexpr Area kGridsArea{3, 82, 350, 152};
// The handwriting pad covers the input row's left part and the left column.
constexpr Area kPad{3, 48, 183, 183};
constexpr Spot kComma{3 + 206 + 12, 48 + 15};

Spot TabOf(int mode) {
    return {3 + mode * 50 + 25, 22 + 13};
}

class RandomClicks {
public:
    explicit RandomClicks(uint32_t seed) : random_(seed) {}

    Spot In(const Area& area) {
        return {area.left + Under(area.width), area.top + Under(area.height)};
    }
    // Anywhere in the input row or the grids area, evenly.
    Spot InLookupArea() {
        const int inputRow = kInputRow.width * kInputRow.height;
        const int grids = kGridsArea.width * kGridsArea.height;
        return Under(inputRow + grids) < inputRow ? In(kInputRow) : In(kGridsArea);
    }
    int Under(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

private:
    std::mt19937 random_;
};

// A stroke as a mouse draws it: a press, a few steps, a release, all on the
// pad.
void DrawStroke(SoakPanel& panel, RandomClicks& random) {
    Spot at = random.In(kPad);
    panel.Press(at);
    const int steps = 3 + random.Under(8);
    const int dx = random.Under(21) - 10, dy = random.Under(21) - 10;
    for (int i = 0; i < steps; ++i) {
        at = {std::clamp(at.x + dx, kPad.left, kPad.left + kPad.width - 1),
              std::clamp(at.y + dy, kPad.top, kPad.top + kPad.height - 1)};
        panel.MoveTo(at);
    }
    panel.Release();
}

// A window as a failure message names it.
std::string Describe(e2e::XSession& session, Window window) {
    std::string text = std::to_string(window);
    XClassHint hint{};
    if (window && XGetClassHint(session.X(), window, &hint)) {
        text += std::string(" class ") + (hint.res_class ? hint.res_class : "");
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    char* name = nullptr;
    if (window && XFetchName(session.X(), window, &name) && name) {
        text += std::string(" \"") + name + "\"";
        XFree(name);
    }
    XWindowAttributes a{};
    if (window && XGetWindowAttributes(session.X(), window, &a))
        text += " " + std::to_string(a.width) + "x" + std::to_string(a.height);
    return text;
}

// The keys the X server holds down, as keycode=keysym, for failure messages.
std::string HeldKeys(e2e::XSession& session) {
    char keys[32] = {};
    XQueryKeymap(session.X(), keys);
    std::string held;
    for (int code = 0; code < 256; ++code) {
        if (keys[code / 8] & (1 << (code % 8))) {
            const KeySym sym = XkbKeycodeToKeysym(session.X(), static_cast<KeyCode>(code), 0, 0);
            const char* name = XKeysymToString(sym);
            held += " " + std::to_string(code) + "=" + (name ? name : "?");
        }
    }
    return held.empty() ? " none" : held;
}

uint32_t Seed() {
    if (const char* fixed = std::getenv("LANMO_SOAK_SEED"))
        return static_cast<uint32_t>(std::strtoul(fixed, nullptr, 10));
    return std::random_device{}();
}

struct ModeFigures {
    double clicksPerSecond = 0;
    std::vector<long> residentKiB; // after every kSampleEvery clicks
};

TEST(PanelSoak, TenThousandRandomClicksInEveryMode) {
    const uint32_t seed = Seed();
    std::printf("panel soak seed %u (LANMO_SOAK_SEED repeats it)\n", seed);
    RandomClicks random(seed);

    e2e::XSession session;
    e2e::XtermTarget target(session, /*raw=*/true);
    SoakPanel panel(session);
    ASSERT_TRUE(panel.Start()) << "the panel did not appear or did not finish loading";
    session.Activate(target.Client());
    ASSERT_TRUE(e2e::WaitFor([&] { return session.FocusClient() == target.Client(); }));
    ASSERT_TRUE(panel.Ping(kCatchUp)) << "the panel does not answer a ping";

    std::vector<ModeFigures> figures(kModes);
    for (int mode = 0; mode < kModes; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        panel.Click(TabOf(mode));
        ASSERT_TRUE(panel.Ping(kCatchUp));
        const auto start = std::chrono::steady_clock::now();
        for (int click = 1; click <= kClicksPerMode; ++click) {
            if (mode == kHandwritingMode && random.Under(5) == 0)
                DrawStroke(panel, random);
            else
                panel.Click(random.InLookupArea());
            if (click % kBatch != 0)
                continue;
            ASSERT_TRUE(panel.Ping(kCatchUp))
                << "no answer after click " << click << "; running: " << panel.Running();
            ASSERT_EQ(session.FocusClient(), target.Client())
                << "the focus moved to " << Describe(session, session.FocusClient()) << " by click "
                << click << "; " << session.Screenshot("soak-focus-" + std::to_string(mode));
            if (click % kSampleEvery == 0) {
                const auto resident = ResidentKiB(panel.Pid());
                ASSERT_TRUE(resident.has_value()) << "the panel is gone after click " << click;
                figures[mode].residentKiB.push_back(*resident);
            }
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        figures[mode].clicksPerSecond = kClicksPerMode / seconds;

        std::printf("mode %d: %.0f clicks/s, %zu bytes typed so far, resident KiB:", mode,
                    figures[mode].clicksPerSecond, target.Received().size());
        for (long kib : figures[mode].residentKiB)
            std::printf(" %ld", kib);
        std::printf("\n");
        std::fflush(stdout);
        ASSERT_TRUE(panel.Running());
        EXPECT_EQ(session.FocusClient(), target.Client()) << "the panel took the focus";
    }

    // Still alive and still typing into the program that holds the focus.
    ASSERT_TRUE(panel.Running());
    EXPECT_EQ(session.FocusClient(), target.Client());
    EXPECT_EQ(session.ActiveWindow(), target.Client());
    // Text typed by the last clicks may still be on its way: wait until the
    // target has had nothing new for two seconds.
    std::string before = target.Received();
    const std::size_t typedAtEnd = before.size();
    auto lastChange = std::chrono::steady_clock::now();
    e2e::WaitFor(
        [&] {
            std::string now = target.Received();
            if (now != before) {
                before = std::move(now);
                lastChange = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - lastChange > 2s;
        },
        120s);
    std::printf("typed after the last click: %zu bytes\n", before.size() - typedAtEnd);
    std::fflush(stdout);
    panel.Click(kComma);
    panel.Flush();
    const std::string comma = "\xEF\xBC\x8C"; // ，
    EXPECT_TRUE(e2e::WaitFor([&] { return target.Received() == before + comma; }, 20s))
        << "typed after the soak: " << target.Received().substr(before.size(), 60)
        << "; keys held:" << HeldKeys(session);

    // The memory figure after the warm-up may wobble but not climb.
    for (int mode = 0; mode < kModes; ++mode) {
        const std::vector<long>& resident = figures[mode].residentKiB;
        ASSERT_EQ(resident.size(), static_cast<std::size_t>(kClicksPerMode / kSampleEvery));
        const long warm = resident[kWarmUpClicks / kSampleEvery - 1];
        const long last = *std::min_element(resident.end() - 3, resident.end());
        const long slack = kGrowthSlackKiB + (mode == kHandwritingMode ? kRecognizerMemoryKiB : 0);
        EXPECT_LE(last, warm + slack) << "mode " << mode << ": " << warm
                                      << " KiB after the warm-up, " << last << " KiB at the end";
    }
}

} // namespace
} // namespace lanmo::soak
