// Typing through a wlroots compositor's virtual keyboard, under headless
// sway: into native Wayland programs (GTK 4 and GTK 3) and into an X
// program under its XWayland.

// GoogleTest before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "desktop.h"
#include "gtk_target.h"
#include "panel_session.h"
#include "platform/text_output.h"
#include "platform/wayland/wayland_window_system.h"
#include "targets.h"
#include "x_session.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace lanmo::e2e {
namespace {

namespace fs = std::filesystem;
using platform::TextOutput;
using platform::wayland::WaylandWindowSystem;

// gtk_entry.py as a native client of the compositor, holding its focus.
class WaylandGtkTarget {
public:
    WaylandGtkTarget(const SwayServer& sway, int version) : version_(version) {
        char dir[] = "/tmp/lanmo-wayland-client-XXXXXX";
        if (!::mkdtemp(dir))
            throw std::runtime_error("mkdtemp");
        runtime_ = dir;
        process_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{LANMO_GTK_ENTRY, std::to_string(version)},
            std::map<std::string, std::string>{{"WAYLAND_DISPLAY", sway.WaylandSocket().string()},
                                               {"XDG_RUNTIME_DIR", runtime_.string()},
                                               {"GDK_BACKEND", "wayland"},
                                               {"LC_ALL", "C.UTF-8"}},
            true);
        bool ready = false, active = false;
        while (const auto line = process_->ReadLine(60s)) {
            ready = ready || *line == "ready";
            active = active || *line == "active";
            if (ready && active)
                return;
        }
        throw std::runtime_error("the GTK target did not come up with the focus");
    }
    ~WaylandGtkTarget() {
        process_.reset();
        std::error_code ec;
        fs::remove_all(runtime_, ec);
    }

    bool ReceivedLine(const std::string& expected) {
        return WaitFor(
            [&] {
                ReadAvailable();
                return version_ == 3 ? text_ == expected + "\n"
                                     : returns_ == 1 && text_ == expected;
            },
            30s);
    }
    // Waits until the text is exactly this (no line end asked for).
    bool ReceivedText(const std::string& expected) {
        return WaitFor(
            [&] {
                ReadAvailable();
                return text_ == expected;
            },
            30s);
    }
    const std::string& Received() const { return text_; }

private:
    void ReadAvailable() {
        while (const auto line = process_->ReadLine(50ms)) {
            if (line->starts_with("text:"))
                text_ = UnescapedEntryText(line->substr(5));
            else if (*line == "return")
                ++returns_;
        }
    }

    int version_;
    fs::path runtime_;
    std::unique_ptr<ChildProcess> process_;
    std::string text_;
    int returns_ = 0;
};

// The panel's whole range in one line: CJK, punctuation, a space, a
// character outside the BMP, ASCII, Backspace, and a line end.
void TypeTheMixedLine(TextOutput& output) {
    output.SendTextToTarget(u"岚墨，𠙶 ab");
    output.PressKey(platform::kVkBack);
    output.SendTextToTarget(u"c。");
    output.PressKey(platform::kVkReturn);
}
constexpr const char* kMixedLine = "岚墨，𠙶 ac。";

class WaylandTyping : public ::testing::TestWithParam<int> {};

TEST_P(WaylandTyping, TextAndKeysReachANativeProgram) {
    SwayServer sway;
    // The keyboard first: a headless seat without one activates no window.
    auto windows = WaylandWindowSystem::Open(sway.WaylandSocket().string());
    ASSERT_TRUE(windows) << "no virtual keyboard at " << sway.WaylandSocket();
    WaylandGtkTarget target(sway, GetParam());
    TextOutput output(*windows, windows->GetCurrentThreadId());
    TypeTheMixedLine(output);
    EXPECT_TRUE(target.ReceivedLine(kMixedLine)) << "received: " << target.Received();
}

INSTANTIATE_TEST_SUITE_P(Gtk, WaylandTyping, ::testing::Values(4, 3),
                         [](const auto& param) { return "gtk" + std::to_string(param.param); });

TEST(WaylandTypingIntoXWayland, TextAndKeysReachAnXProgram) {
    SwayServer sway;
    XSession session(ExistingServer{sway.DisplayName()});
    XtermTarget xterm(session);
    auto windows = WaylandWindowSystem::Open(sway.WaylandSocket().string());
    ASSERT_TRUE(windows);
    TextOutput output(*windows, windows->GetCurrentThreadId());
    TypeTheMixedLine(output);
    EXPECT_TRUE(xterm.ReceivedLine(kMixedLine)) << "received: " << xterm.Received();
}

// The real panel, as started in a sway session: on XWayland, typing through
// the virtual keyboard into the native program that holds the focus, which
// keeps it.
TEST(WaylandPanel, ClicksTypeIntoTheNativeProgramWithTheFocus) {
    SwayServer sway;
    PanelSession panel(ExistingServer{sway.DisplayName()});
    panel.extraEnv = {{"WAYLAND_DISPLAY", sway.WaylandSocket().string()},
                      {"XDG_SESSION_TYPE", "wayland"}};
    ASSERT_NE(panel.Start(), 0u) << "the panel did not appear";
    WaylandGtkTarget target(sway, 4); // the panel's keyboard is the seat's

    // As under a pointer: sway decides the focus on the press, then the
    // button reaches the panel through XWayland.
    const Spot o = panel.Origin();
    const Spot comma{3 + 206 + 12, 48 + 15};
    for (int i = 0; i < 3; ++i) {
        const std::string x = std::to_string(o.x + comma.x), y = std::to_string(o.y + comma.y);
        sway.Command("seat - cursor set " + x + " " + y);
        sway.Command("seat - cursor press button1");
        sway.Command("seat - cursor release button1");
        panel.Xdotool({"mousemove", x, y, "click", "1"});
    }
    EXPECT_TRUE(target.ReceivedText("，，，")) << "received: " << target.Received();
    sway.Screenshot("wayland-panel");
}

// A reloaded configuration resets the compositor's keyboards: the keyboard
// kept for the session must still type afterwards.
TEST(WaylandTyping, StillTypesAfterTheCompositorReloads) {
    SwayServer sway;
    auto windows = WaylandWindowSystem::Open(sway.WaylandSocket().string());
    ASSERT_TRUE(windows);
    WaylandGtkTarget target(sway, 4);
    TextOutput output(*windows, windows->GetCurrentThreadId());
    output.SendTextToTarget(u"岚墨");
    ASSERT_TRUE(target.ReceivedText("岚墨"));
    ASSERT_TRUE(sway.Command("reload"));
    // A person's next click comes later than the keymap is trusted.
    std::this_thread::sleep_for(platform::wayland::VirtualKeyboard::kKeymapTrusted + 100ms);
    output.SendTextToTarget(u"墨岚"); // keys it has already
    EXPECT_TRUE(target.ReceivedText("岚墨墨岚")) << "received: " << target.Received();
}

TEST(WaylandTyping, NoCompositorNoKeyboard) {
    EXPECT_FALSE(WaylandWindowSystem::Open("/nonexistent/wayland-socket"));
}

} // namespace
} // namespace lanmo::e2e
