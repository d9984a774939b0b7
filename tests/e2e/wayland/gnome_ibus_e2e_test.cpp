// GNOME on Wayland through IBus: headless GNOME Shell with 岚墨输入法 as its
// active input source starts the real panel as the IBus engine; the panel
// is clicked through the compositor with RemoteDesktop's virtual pointer,
// and its text reaches a native GTK 4 entry through GNOME Shell's
// text-input, the entry keeping the focus throughout.

// GoogleTest before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "gnome_remote_control.h"
#include "gnome_shell_server.h"
#include "mixed_sequence.h"
#include "panel_session.h"
#include "wayland_targets.h"
#include "x_session.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace lanmo::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 800;

// GNOME Shell with our engine active, a person at it, and the panel the
// engine's process shows.
struct GnomeWithPanel {
    std::unique_ptr<GnomeShellServer> gnome;
    std::unique_ptr<GnomeRemoteControl> person;
    std::unique_ptr<PanelSession> panel;

    ::testing::AssertionResult Start() {
        gnome = std::make_unique<GnomeShellServer>(
            GnomeShellServer::Options{LANMO_IBUS_COMPONENTS, {{"ibus", "lanmo"}, {"xkb", "us"}}});
        std::string why;
        person = GnomeRemoteControl::Connect(gnome->SessionBus(), kWidth, kHeight, why);
        if (!person)
            return ::testing::AssertionFailure() << "no RemoteDesktop session: " << why;
        if (!person->LeaveOverview())
            return ::testing::AssertionFailure() << "the shell stays in its overview";
        panel = std::make_unique<PanelSession>(ExistingServer{gnome->DisplayName()});
        Display* x = panel->session.X();
        if (!WaitFor([&] { return (panel->window_ = FindPanel(x, DefaultRootWindow(x))) != 0; },
                     90s))
            return ::testing::AssertionFailure()
                   << "ibus-daemon did not start the panel as the engine:\n"
                   << Logs();
        WaitUntilLoaded(x, panel->window_, 60s);
        return ::testing::AssertionSuccess();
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
    auto target = StartWaylandTarget(GetParam(), started.gnome->WaylandSocket());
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

INSTANTIATE_TEST_SUITE_P(Targets, GnomePanel, ::testing::Values("gtk4"),
                         [](const auto& param) { return std::string(param.param); });

} // namespace
} // namespace lanmo::e2e
