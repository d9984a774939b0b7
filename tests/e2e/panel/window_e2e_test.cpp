// The panel's window as the window manager and the user see it: brought
// back after the manager minimised it, and explaining its buttons, without
// ever taking the keyboard focus from the program being typed into.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>

#include "panel_session.h"
#include "targets.h"
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace lanmo::e2e {
namespace {

std::string WindowId(Window window) {
    return std::to_string(window);
}

// What a taskbar's "show desktop" button asks the window manager.
void ShowDesktop(Display* x) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = DefaultRootWindow(x);
    e.xclient.message_type = XInternAtom(x, "_NET_SHOWING_DESKTOP", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XSync(x, False);
}

// Put away by the window manager (minimised by its key or a pager, or hidden
// with every window to show the desktop), the panel has no button of its own
// left to click; starting the program again brings it back, in place and
// without the focus.
TEST(PanelWindowManager, PutAwayPanelComesBackOnASecondStart) {
    const struct {
        const char* how;
        std::function<void(PanelSession&)> putAway;
        bool targetStays; // showing the desktop hides the target too
    } ways[] = {
        {"minimised",
         [](PanelSession& p) {
             p.Xdotool({"windowminimize", WindowId(p.window_)});
         },
         true},
        {"desktop shown", [](PanelSession& p) { ShowDesktop(p.session.X()); }, false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        PanelSession p;
        auto target = StartTarget("lineedit", p.session);
        ASSERT_NE(p.Start(), 0u) << "the panel did not appear";
        p.session.Activate(target->Client());
        ASSERT_TRUE(WaitFor([&] { return p.session.FocusClient() == target->Client(); }));
        const Spot at = p.Origin();

        way.putAway(p);
        ASSERT_TRUE(WaitFor([&] { return !p.Mapped(); })) << "the manager did not put it away";
        auto second = p.StartPanel();
        const auto status = second->WaitExit(30s);
        ASSERT_TRUE(status.has_value()) << "the second start kept running";
        EXPECT_EQ(*status, 0);
        EXPECT_TRUE(WaitFor([&] { return p.Mapped(); })) << "still put away";
        EXPECT_EQ(p.Origin().x, at.x);
        EXPECT_EQ(p.Origin().y, at.y);
        EXPECT_NE(p.session.FocusClient(), p.window_);
        EXPECT_NE(p.session.ActiveWindow(), p.window_);
        p.session.Screenshot(std::string("panel-back-") +
                             (way.targetStays ? "minimised" : "desktop"));
        if (!way.targetStays)
            continue;
        EXPECT_EQ(p.session.FocusClient(), target->Client());
        EXPECT_EQ(p.session.ActiveWindow(), target->Client());
        // And it still types where the focus is.
        p.Click(kComma);
        p.Click(kReturn);
        EXPECT_TRUE(target->ReceivedLine("，")) << target->Received();
    }
}

// The panel is never the active window, where Qt shows tooltips; its
// picture buttons explain themselves all the same.
TEST(PanelWindowManager, HeadButtonsShowTooltipsWhileAnotherProgramHasTheFocus) {
    PanelSession p;
    XtermTarget xterm(p.session);
    ASSERT_NE(p.Start(), 0u) << "the panel did not appear";
    p.session.Activate(xterm.Client());
    ASSERT_TRUE(WaitFor([&] { return p.session.FocusClient() == xterm.Client(); }));

    const Spot o = p.Origin();
    const int px = o.x + kBackspace.x, py = o.y + kBackspace.y;
    // Arrives over the button as a hand does, then rests.
    p.Xdotool({"mousemove", std::to_string(px - 30), std::to_string(py + 40)});
    p.Xdotool({"mousemove", std::to_string(px), std::to_string(py)});
    // Qt's tips are override-redirect: no manager frames them, so their
    // place is their own.
    Window shown = 0;
    XWindowAttributes tip{};
    EXPECT_TRUE(WaitFor(
        [&] {
            return (shown = ShownToolTip(p.session.X())) != 0 &&
                   XGetWindowAttributes(p.session.X(), shown, &tip);
        },
        10s))
        << "no tooltip";
    const std::string shot = p.session.Screenshot("panel-head-tooltip");
    EXPECT_LT(std::abs(tip.x - px), 200) << "the tooltip is near the pointer";
    EXPECT_LT(std::abs(tip.y - py), 100);
    EXPECT_EQ(p.session.FocusClient(), xterm.Client());
    EXPECT_EQ(p.session.ActiveWindow(), xterm.Client());
}

} // namespace
} // namespace lanmo::e2e
