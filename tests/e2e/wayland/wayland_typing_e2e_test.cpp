// Typing through a wlroots compositor's virtual keyboard, under headless
// sway: into native Wayland programs (foot, GTK 3, GTK 4, Qt 6) and into an
// X program under its XWayland, by the typing backend and by the real panel.

// GoogleTest before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "desktop.h"
#include "kwin_server.h"
#include "mixed_sequence.h"
#include "panel_session.h"
#include "platform/text_output.h"
#include "platform/wayland/virtual_keyboard.h"
#include "platform/wayland/wayland_text_route.h"
#include "virtual_pointer.h"
#include "wayland_targets.h"
#include "x_session.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace lanmo::e2e {
namespace {

namespace fs = std::filesystem;
using platform::TextOutput;
using platform::wayland::WaylandTextRoute;

// The panel's whole range in one line: CJK, punctuation, a space, a
// character outside the BMP, ASCII, Backspace, and a line end.
void TypeTheMixedLine(TextOutput& output) {
    output.SendTextToTarget(u"岚墨，𠙶 ab");
    output.PressKey(platform::kVkBack);
    output.SendTextToTarget(u"c。");
    output.PressKey(platform::kVkReturn);
}
constexpr const char* kMixedLine = "岚墨，𠙶 ac。\n";

// Every program of a Wayland desktop: native ones and XWayland's.
const auto kTargets = ::testing::Values("foot", "gtk3", "gtk4", "qt6", "xterm");
std::string TargetName(const ::testing::TestParamInfo<const char*>& param) {
    return param.param;
}

class WaylandTyping : public ::testing::TestWithParam<const char*> {};

TEST_P(WaylandTyping, TextAndKeysReachTheProgram) {
    SwayServer sway;
    // The keyboard first: a headless seat without one activates no window.
    auto windows = WaylandTextRoute::Open(sway.WaylandSocket().string());
    ASSERT_TRUE(windows) << "no virtual keyboard at " << sway.WaylandSocket();
    auto target = StartWaylandTarget(GetParam(), sway);
    TextOutput output(*windows);
    TypeTheMixedLine(output);
    EXPECT_TRUE(target->Shows(kMixedLine)) << "received: " << target->Typed();
}

INSTANTIATE_TEST_SUITE_P(Targets, WaylandTyping, kTargets, TargetName);

// The real panel as started in a sway session, clicked through the
// compositor with a virtual pointer as a person's mouse clicks it. The
// program keeps the focus throughout.
class WaylandPanel : public ::testing::TestWithParam<const char*> {};

TEST_P(WaylandPanel, ClicksTypeIntoTheProgramWhichKeepsTheFocus) {
    SwayServer sway;
    PanelSession panel(ExistingServer{sway.DisplayName()});
    panel.extraEnv = {{"WAYLAND_DISPLAY", sway.WaylandSocket().string()},
                      {"XDG_SESSION_TYPE", "wayland"}};
    ASSERT_NE(panel.Start(), 0u) << "the panel did not appear";
    auto target = StartWaylandTarget(GetParam(), sway); // the panel's keyboard is the seat's
    auto mouse = VirtualPointer::Connect(sway.WaylandSocket().string(), 1280, 800);
    ASSERT_TRUE(mouse) << "no virtual pointer";
    sway.Screenshot(std::string("wayland-panel-start-") + GetParam()); // its notice shown
    ClickTheMixedSequence(panel, *target, [&](int x, int y) { mouse->Click(x, y); });
    EXPECT_EQ(FocusedView(sway), target->Name());
    sway.Screenshot(std::string("wayland-panel-") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Targets, WaylandPanel, kTargets, TargetName);

// KDE Plasma: KWin starts the panel as the virtual keyboard the user picked
// and gives it the active text field of a native program as an input
// context; clicks commit into it. (KWin activates no context for X
// programs, so XWayland's get nothing this way.)
class KWinPanel : public ::testing::TestWithParam<const char*> {};

// KWin run with the panel as its input method, the panel's window loaded.
struct KWinWithPanel {
    PrivateHome home{"lanmo-kwin"};
    KWinServer kwin{{LANMO_EXECUTABLE}, home.Env({{"LC_ALL", "C.UTF-8"}})};
    std::unique_ptr<PanelSession> panel;

    ::testing::AssertionResult Start() {
        if (!WaitFor([&] { return !kwin.DisplayName().empty(); }, 60s))
            return ::testing::AssertionFailure() << "KWin did not start the input method";
        panel = std::make_unique<PanelSession>(ExistingServer{kwin.DisplayName()});
        Display* x = panel->session.X();
        if (!WaitFor([&] { return (panel->window_ = FindPanel(x, DefaultRootWindow(x))) != 0; },
                     60s))
            return ::testing::AssertionFailure() << "the panel did not appear";
        WaitUntilLoaded(x, panel->window_, 60s);
        return ::testing::AssertionSuccess();
    }
};

TEST_P(KWinPanel, StartedAsTheInputMethodItCommitsIntoTheActiveField) {
    KWinWithPanel started;
    ASSERT_TRUE(started.Start());
    KWinServer& kwin = started.kwin;
    PanelSession& panel = *started.panel;
    auto target = StartWaylandTarget(GetParam(), kwin.WaylandSocket());
    ASSERT_TRUE(target->WaitUntilActive()) << GetParam() << " did not become active";
    ClickTheMixedSequence(panel, *target, [&](int px, int py) {
        panel.Xdotool({"mousemove", std::to_string(px), std::to_string(py), "click", "1"});
    });
}

// GTK 4 speaks text-input-v3 with KWin, Qt 6 text-input-v2.
INSTANTIATE_TEST_SUITE_P(Targets, KWinPanel, ::testing::Values("gtk4", "qt6"), TargetName);

// KWin closes the connection of a client that leaves its events unread. A
// program moving its focus between fields sends the input method an
// activation and the field's state each time: many moves between two
// clicks must not cost the panel its connection.
TEST(KWinPanelConnection, ManyFocusMovesBetweenClicksCostNoClick) {
    KWinWithPanel started;
    ASSERT_TRUE(started.Start());
    KWinServer& kwin = started.kwin;
    PanelSession& panel = *started.panel;
    auto target = StartFocusSwitchingGtk4(kwin.WaylandSocket(), 1000);
    ASSERT_TRUE(target->WaitUntilActive()) << "GTK 4 did not become active";
    ASSERT_TRUE(target->WaitUntilSaid("switched", 180s)) << "the focus did not move 1,000 times";
    // The last move's activation reaches the input method within a frame.
    std::this_thread::sleep_for(500ms);
    std::string typed;
    for (int click = 1; click <= 10; ++click) {
        panel.Click(kComma);
        typed += "，";
        ASSERT_TRUE(target->Shows(typed, 10s))
            << "click " << click << " typed nothing; received \"" << target->Typed() << "\"";
    }
}

// A reloaded configuration resets the compositor's keyboards: the keyboard
// kept for the session must still type afterwards.
TEST(WaylandTyping, StillTypesAfterTheCompositorReloads) {
    SwayServer sway;
    auto windows = WaylandTextRoute::Open(sway.WaylandSocket().string());
    ASSERT_TRUE(windows);
    auto target = StartWaylandTarget("gtk4", sway);
    TextOutput output(*windows);
    output.SendTextToTarget(u"岚墨");
    ASSERT_TRUE(target->Shows("岚墨"));
    ASSERT_TRUE(sway.Command("reload"));
    // A person's next click comes later than the keymap is trusted.
    std::this_thread::sleep_for(platform::wayland::VirtualKeyboard::kKeymapTrusted + 100ms);
    output.SendTextToTarget(u"墨岚"); // keys it has already
    EXPECT_TRUE(target->Shows("岚墨墨岚")) << "received: " << target->Typed();
}

// A compositor with neither route for native programs (KWin, the panel
// started as an ordinary program): XTEST into X programs, said once in the
// log and once to the user.
TEST(WaylandTyping, NoRouteForNativeProgramsIsSaidOnce) {
    PrivateHome home("lanmo-kwin");
    KWinServer kwin(
        {"sh", "-c", "exec \"$0\" 2> \"$1\"", LANMO_EXECUTABLE, (home.Path() / "log").string()},
        home.Env({{"LC_ALL", "C.UTF-8"}}), KWinServer::Start::AsSession);
    ASSERT_TRUE(WaitFor([&] { return !kwin.DisplayName().empty(); }, 60s));
    XSession session(ExistingServer{kwin.DisplayName()});
    // Windows of the program's class: the panel, the notice that there is no
    // tray (a headless KWin has none) and this one.
    auto shown = [&] {
        ChildProcess search({"xdotool", "search", "--onlyvisible", "--class", "^lanmo$"},
                            session.Env(), true);
        int windows = 0;
        while (search.ReadLine(5s))
            ++windows;
        return windows;
    };
    EXPECT_TRUE(WaitFor([&] { return shown() == 3; }, 60s)) << shown() << " windows shown";
    std::ifstream log(home.Path() / "log");
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, "lanmo: this Wayland compositor offers no virtual keyboard; typing through "
                    "XTEST reaches X11 programs only");
}

// Seconds of processor time the process has used so far.
double ProcessorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2)); // the name may hold spaces
    std::string field;
    for (int i = 3; i < 14; ++i) // state … cmajflt
        fields >> field;
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The compositor gone while the panel runs (its window on an X server of
// its own, which stays): typing has stopped, which is said once in the log
// and once to the user; the panel neither spins on the dead connection nor
// ends.
TEST(WaylandTyping, LostCompositorIsSaidOnce) {
    auto sway = std::make_unique<SwayServer>();
    PanelSession panel;
    panel.extraEnv = {{"WAYLAND_DISPLAY", sway->WaylandSocket().string()},
                      {"XDG_SESSION_TYPE", "wayland"}};
    PrivateHome logs("lanmo-log");
    const fs::path log = logs.Path() / "log";
    ChildProcess lanmo({"sh", "-c", "exec \"$0\" 2> \"$1\"", LANMO_EXECUTABLE, log.string()},
                       panel.Env());
    Display* x = panel.session.X();
    ASSERT_TRUE(
        WaitFor([&] { return (panel.window_ = FindPanel(x, DefaultRootWindow(x))) != 0; }, 60s))
        << "the panel did not appear";
    WaitUntilLoaded(x, panel.window_, 60s);
    const auto linesSaying = [&](const std::string& text) {
        std::ifstream in(log);
        int count = 0;
        for (std::string line; std::getline(in, line);)
            count += line == text;
        return count;
    };
    ASSERT_EQ(linesSaying("lanmo: typing through the Wayland compositor's virtual keyboard "
                          "(zwp_virtual_keyboard_v1)"),
              1);
    const auto shown = [&] {
        ChildProcess search({"xdotool", "search", "--onlyvisible", "--class", "^lanmo$"},
                            panel.session.Env(), true);
        int windows = 0;
        while (search.ReadLine(5s))
            ++windows;
        return windows;
    };
    const int before = shown();

    sway.reset();
    const std::string stopped =
        "lanmo: the Wayland compositor closed the connection; typing has stopped";
    EXPECT_TRUE(WaitFor([&] { return linesSaying(stopped) == 1; }, 30s)) << "not said";
    EXPECT_TRUE(WaitFor([&] { return shown() == before + 1; }, 10s)) << "no notice shown";
    panel.session.Screenshot("wayland-compositor-lost");
    panel.Click(kComma); // types nothing now, and says nothing again
    const double used = ProcessorSeconds(lanmo.Pid());
    std::this_thread::sleep_for(2s);
    EXPECT_LT(ProcessorSeconds(lanmo.Pid()) - used, 0.5) << "the panel spins";
    EXPECT_FALSE(lanmo.WaitExit(0ms)) << "the panel ended";
    EXPECT_EQ(linesSaying(stopped), 1);
}

TEST(WaylandTyping, NoCompositorNoKeyboard) {
    EXPECT_FALSE(WaylandTextRoute::Open("/nonexistent/wayland-socket"));
}

} // namespace
} // namespace lanmo::e2e
