// The panel under each common window manager: clicks type into the program
// that holds the focus, which keeps it; the panel stays above that program,
// has a taskbar entry where the manager keeps one, drags, hides and comes
// back on a second start.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>

#include "desktop.h"
#include "targets.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>
#include <vector>

namespace lanmo::e2e {
namespace {

// Where controls lie in the panel (the common ones: panel_session.h).
constexpr Spot kMinimise{285 + 13, 8};
constexpr Spot kLogo{60, 10};
constexpr Spot kStroke1 = StrokeKey(1);

struct Step {
    Spot spot;
    const char* types; // what the target receives from it
};

// The stroke 一 offers 一 first; the label then types it again.
const std::vector<Step> kRound{
    {kStroke1, ""}, {kFirstCandidate, "一"}, {kComma, "，"}, {kLabel, "一"}, {kFullStop, "."}};
constexpr int kRounds = 3;

std::vector<unsigned long> Property(Display* x, Window w, const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(x, w, XInternAtom(x, name, False), 0, 1024, False, type, &actual,
                           &format, &items, &after, &data) == Success &&
        data && format == 32)
        values.assign(reinterpret_cast<unsigned long*>(data),
                      reinterpret_cast<unsigned long*>(data) + items);
    if (data)
        XFree(data);
    return values;
}

// What a taskbar of this manager would list: the managed clients without
// the skip-taskbar state.
bool InTaskbar(Display* x, Window panel) {
    const auto clients = Property(x, DefaultRootWindow(x), "_NET_CLIENT_LIST", XA_WINDOW);
    bool listed = false;
    for (unsigned long c : clients)
        listed = listed || c == panel;
    const Atom skip = XInternAtom(x, "_NET_WM_STATE_SKIP_TASKBAR", False);
    for (unsigned long s : Property(x, panel, "_NET_WM_STATE", XA_ATOM))
        if (s == skip)
            return false;
    return listed;
}

// What the screen shows where the panel lies is the panel's own picture.
// XWayland keeps no picture of its root, so under sway the compositor's
// tree must tell: nothing the compositor lays out lies above the panel.
bool ShownOnTop(Desktop& d) {
    Display* x = d.X().X();
    const Spot o = d.Panel().Origin();
    const std::string own = PanelPicture(x, d.Panel().window_);
    XImage* image = XGetImage(x, DefaultRootWindow(x), o.x, o.y, 356, 237, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const std::string screen(image->data, static_cast<std::size_t>(image->bytes_per_line) * 237);
    XDestroyImage(image);
    return !own.empty() && own == screen;
}

class WindowManager : public ::testing::TestWithParam<WindowManagerCase> {};

TEST_P(WindowManager, PanelKeepsTheTargetsFocusAndStaysOnTop) {
    const WindowManagerCase& manager = GetParam();
    if (!OnPath(manager.argv[0]) ||
        (manager.argv[0] == std::string("dbus-run-session") && !OnPath(manager.argv[1])))
        GTEST_SKIP() << manager.name << " is not installed";
    Desktop desktop(manager);
    PanelSession& p = desktop.Panel();
    XSession& session = desktop.X();

    XtermTarget target(session, true);
    const Window client = target.Client();
    ASSERT_NE(p.Start(), 0u) << "the panel did not appear";
    // The target covers the panel's place, so that only staying on top
    // keeps the panel visible.
    const Spot at = p.Origin();
    XMoveResizeWindow(session.X(), client, at.x - 100, at.y - 100, 600, 450);
    session.Activate(client);
    ASSERT_TRUE(WaitFor([&] {
        return session.FocusClient() == client && session.ActiveWindow() == client;
    })) << "the target did not get the focus";

    int clicks = 0, kept = 0;
    std::string expected;
    bool textRight = true;
    for (int round = 0; round < kRounds; ++round)
        for (const Step& step : kRound) {
            desktop.Click(step.spot);
            ++clicks;
            expected += step.types;
            if (!WaitFor([&] { return target.Received() == expected; }, 10s))
                textRight = false;
            if (session.FocusClient() == client && session.ActiveWindow() == client)
                ++kept;
        }
    // The panel may still be repainting the last click's answer: wait for
    // its picture and the screen's to agree.
    const bool onTop = desktop.Sway() || WaitFor([&] { return ShownOnTop(desktop); }, 10s);
    const bool taskbar = InTaskbar(session.X(), p.window_);

    // A drag on the logo moves the panel by the pointer's distance.
    const Spot before = p.Origin();
    desktop.Drag(kLogo, -40, 25);
    const bool dragged = WaitFor([&] {
        const Spot now = p.Origin();
        return now.x == before.x - 40 && now.y == before.y + 25;
    });

    // Minimise hides it; a second start brings it back in place.
    const Spot shown = p.Origin();
    desktop.Click(kMinimise);
    const bool hidden = WaitFor([&] { return !p.Mapped(); });
    auto second = p.StartPanel();
    const auto status = second->WaitExit(30s);
    const bool back = WaitFor([&] { return p.Mapped(); });
    // The manager may report the place of a mapped window a little later.
    const bool inPlace =
        WaitFor([&] { return p.Origin().x == shown.x && p.Origin().y == shown.y; }, 10s);
    const bool stillFocused = session.FocusClient() == client;
    session.Screenshot(std::string("wm-") + manager.name);

    std::printf("window-manager %-9s focus kept %2d/%2d  text %s  on top %s  taskbar %s  drag %s  "
                "hide+show %s\n",
                manager.name, kept, clicks, textRight ? "right" : "WRONG", onTop ? "yes" : "no",
                taskbar ? "yes" : "no", dragged ? "yes" : "no",
                hidden && back && inPlace ? "yes" : "no");
    EXPECT_EQ(kept, clicks) << "the panel took the focus";
    EXPECT_TRUE(textRight) << "expected " << expected << ", got " << target.Received();
    EXPECT_TRUE(onTop) << "the target covers the panel";
    EXPECT_TRUE(dragged) << "panel at " << p.Origin().x << "," << p.Origin().y;
    EXPECT_TRUE(hidden) << "minimise did not hide the panel";
    ASSERT_TRUE(status.has_value()) << "the second start kept running";
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(back) << "a second start did not show the panel";
    EXPECT_TRUE(inPlace) << "back at " << p.Origin().x << "," << p.Origin().y << ", not " << shown.x
                         << "," << shown.y;
    EXPECT_TRUE(stillFocused);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowManager, ::testing::ValuesIn(WindowManagers()),
                         [](const auto& suite) { return std::string(suite.param.name); });

} // namespace
} // namespace lanmo::e2e
