// GNOME on Wayland through IBus: headless GNOME Shell with 岚墨输入法 as its
// active input source starts the real panel as the IBus engine; the panel
// is clicked through the compositor with RemoteDesktop's virtual pointer,
// and its text reaches programs the session's user runs, each keeping the
// focus throughout: a native GTK 4 entry (GNOME Shell's text-input), a Qt 6
// line edit on Wayland (Qt's IBus module, as im-config sets it up: Qt 6.4
// has no text-input-v3) and an X11 GTK 3 program (IBus's XIM).

// GoogleTest before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "gnome_remote_control.h"
#include "gnome_shell_server.h"
#include "mixed_sequence.h"
#include "panel_session.h"
#include "wayland_targets.h"
#include "x_session.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace lanmo::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 800;
constexpr std::uint32_t kSuperL = 0xffeb, kSpace = 0x20;

// GNOME Shell with our engine active, a person at it, and the panel the
// engine's process shows.
struct GnomeWithPanel {
    std::unique_ptr<GnomeShellServer> gnome;
    std::unique_ptr<GnomeRemoteControl> person;
    std::unique_ptr<PanelSession> panel;

    // The shell with these input sources, the first active, and a person
    // at it.
    ::testing::AssertionResult
    StartShell(const std::vector<std::pair<std::string, std::string>>& inputSources) {
        gnome = std::make_unique<GnomeShellServer>(
            GnomeShellServer::Options{{LANMO_IBUS_COMPONENTS}, inputSources});
        std::string why;
        person = GnomeRemoteControl::Connect(gnome->SessionBus(), kWidth, kHeight, why);
        if (!person)
            return ::testing::AssertionFailure() << "no RemoteDesktop session: " << why;
        if (!person->LeaveOverview())
            return ::testing::AssertionFailure() << "the shell stays in its overview";
        panel = std::make_unique<PanelSession>(ExistingServer{gnome->DisplayName()});
        return ::testing::AssertionSuccess();
    }

    // Waits until the engine's process shows its panel, a window other
    // than `other`.
    ::testing::AssertionResult WaitForEnginePanel(Window other = 0) {
        Display* x = panel->session.X();
        if (!WaitFor(
                [&] {
                    panel->window_ = FindPanel(x, DefaultRootWindow(x));
                    return panel->window_ != 0 && panel->window_ != other;
                },
                90s))
            return ::testing::AssertionFailure()
                   << "ibus-daemon did not start the panel as the engine:\n"
                   << Logs();
        WaitUntilLoaded(x, panel->window_, 60s);
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult Start() {
        if (auto started = StartShell({{"ibus", "lanmo"}, {"xkb", "us"}}); !started)
            return started;
        return WaitForEnginePanel();
    }

    // A program the session's user starts, as GNOME starts it.
    std::unique_ptr<WaylandTarget> StartTarget(const std::string& kind) {
        return StartLaunchedTarget(
            kind, [&](const auto& argv, const auto& env) { return gnome->InSession(argv, env); });
    }

    // The panel keeps its own log, as ibus-daemon throws engines' output away.
    std::string PanelLog() const {
        std::ifstream in(gnome->Home() / ".local/state/lanmo/ibus-engine.log", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string Logs() const {
        return "--- GNOME Shell and ibus-daemon:\n" + gnome->Log() + "--- the panel:\n" +
               PanelLog();
    }

    void Screenshot(const std::string& name) {
        const fs::path file = fs::temp_directory_path() / ("lanmo-" + name + ".png");
        if (person->Screenshot(gnome->SharedFolder(), name, file))
            std::cerr << "screenshot: " << file.string() << "\n";
        else
            ADD_FAILURE() << "the shell took no screenshot";
    }
};

class GnomePanel : public ::testing::TestWithParam<const char*> {};

TEST_P(GnomePanel, ClicksTypeThroughIBusIntoTheProgramWhichKeepsTheFocus) {
    if (const std::string why = GnomeShellServer::CannotRunHere(); !why.empty())
        GTEST_SKIP() << "headless GNOME Shell cannot run here: " << why;
    GnomeWithPanel started;
    ASSERT_TRUE(started.Start());
    auto target = started.StartTarget(GetParam());
    ASSERT_TRUE(target->WaitUntilActive()) << GetParam() << " did not become active";
    started.Screenshot(std::string("gnome-panel-start-") + GetParam());
    ClickTheMixedSequence(*started.panel, *target,
                          [&](int x, int y) { started.person->Click(x, y); });
    started.Screenshot(std::string("gnome-panel-") + GetParam());
    EXPECT_NE(started.PanelLog().find("typing as an IBus engine"), std::string::npos)
        << "the panel did not log its route";
    if (HasFailure())
        std::cerr << started.Logs();
}

// A panel the user started by hand before switching to 岚墨输入法 (Super+Space)
// makes way for the engine's: the engine must run for the input source to
// type at all.
TEST(GnomeEngine, APanelStartedByHandMakesWayForTheEngine) {
    if (const std::string why = GnomeShellServer::CannotRunHere(); !why.empty())
        GTEST_SKIP() << "headless GNOME Shell cannot run here: " << why;
    GnomeWithPanel started;
    ASSERT_TRUE(started.StartShell({{"xkb", "us"}, {"ibus", "lanmo"}}));
    PanelSession& panel = *started.panel;
    auto byHand = panel.StartPanel();
    Display* x = panel.session.X();
    Window handWindow = 0;
    ASSERT_TRUE(
        WaitFor([&] { return (handWindow = FindPanel(x, DefaultRootWindow(x))) != 0; }, 60s))
        << "the panel started by hand did not show";
    ASSERT_TRUE(WaitUntilLoaded(x, handWindow, 60s));
    auto target = started.StartTarget("gtk4");
    ASSERT_TRUE(target->WaitUntilActive()) << "gtk4 did not become active";

    started.person->PressChord({kSuperL, kSpace});
    const auto ended = byHand->WaitExit(60s);
    ASSERT_TRUE(ended) << "the panel started by hand did not make way\n" << started.Logs();
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << "status " << *ended;
    ASSERT_TRUE(started.WaitForEnginePanel(handWindow));
    const Spot o = panel.Origin();
    started.person->Click(o.x + kComma.x, o.y + kComma.y);
    EXPECT_TRUE(target->Shows("，")) << "received \"" << target->Typed() << "\"";
    started.Screenshot("gnome-hand-over");
    EXPECT_EQ(started.PanelLog().find("did not make way"), std::string::npos);
    if (HasFailure())
        std::cerr << started.Logs();
}

INSTANTIATE_TEST_SUITE_P(Targets, GnomePanel, ::testing::Values("gtk4", "qt6", "gtk3-x11"),
                         [](const auto& param) {
                             std::string name = param.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace lanmo::e2e
