// The focus reader against a real X server: what it remembers from one read
// must never outlive the windows it describes.

// GoogleTest before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "platform/x11/focus_reader.h"
#include "platform/x11/x11_display.h"
#include "x_session.h"

#include <X11/Xatom.h>

namespace lanmo::e2e {
namespace {

using platform::x11::Atoms;
using platform::x11::FocusReader;

class FocusReaderTest : public ::testing::Test {
protected:
    FocusReaderTest()
        : session_(false), display_(platform::x11::OpenDisplay(session_.DisplayName())),
          x_(display_.get()), atoms_(x_), reader_(x_, atoms_) {}

    // A mapped top-level window that carries WM_STATE and _NET_WM_PID.
    Window Client(unsigned long pid) {
        const Window w = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 100, 100, 0, 0, 0);
        const long state[2] = {1, 0};
        XChangeProperty(x_, w, atoms_.wmState, atoms_.wmState, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(state), 2);
        const long pidValue = static_cast<long>(pid);
        XChangeProperty(x_, w, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pidValue), 1);
        XMapWindow(x_, w);
        return w;
    }

    Window Child(Window parent) {
        const Window w = XCreateSimpleWindow(x_, parent, 10, 10, 20, 20, 0, 0, 0);
        XMapWindow(x_, w);
        return w;
    }

    void Focus(Window w) {
        XSync(x_, False);
        XSetInputFocus(x_, w, RevertToParent, CurrentTime);
        XSync(x_, False);
    }

    void SetWindowProperty(Window on, Atom property, Window value) {
        const long v = static_cast<long>(value);
        XChangeProperty(x_, on, property, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&v), 1);
        XSync(x_, False);
    }

    XSession session_;
    platform::x11::DisplayPtr display_;
    Display* x_;
    Atoms atoms_;
    FocusReader reader_;
};

TEST_F(FocusReaderTest, AWindowThatMovedOrWentIsAskedAboutAfresh) {
    const Window first = Client(4242);
    const Window second = Client(4343);
    const Window field = Child(first);
    Focus(field);
    auto snapshot = reader_.Read();
    EXPECT_EQ(snapshot.focus, field);
    const auto& before = reader_.Facts(snapshot, field);
    EXPECT_EQ(before.client, first);
    EXPECT_EQ(before.clientPid, 4242u);

    // The same field, now inside another program's window (an embedding).
    XReparentWindow(x_, field, second, 5, 5);
    XMapWindow(x_, field);
    Focus(field);
    snapshot = reader_.Read();
    const auto& moved = reader_.Facts(snapshot, field);
    EXPECT_EQ(moved.client, second);
    EXPECT_EQ(moved.clientPid, 4343u);
    EXPECT_EQ(moved.chain, (std::vector<Window>{field, second}));

    XDestroyWindow(x_, field); // the focus reverts to its parent
    XSync(x_, False);
    snapshot = reader_.Read();
    EXPECT_EQ(snapshot.focus, second);
    EXPECT_FALSE(reader_.Facts(snapshot, field).exists);
    EXPECT_EQ(reader_.Facts(snapshot, second).client, second);
}

TEST_F(FocusReaderTest, ActiveWindowOnlyWhileAManagerVouchesForIt) {
    const Window root = DefaultRootWindow(x_);
    const Window target = Client(1);
    Focus(target);
    SetWindowProperty(root, atoms_.netActiveWindow, target);
    EXPECT_FALSE(reader_.Read().active) << "no manager has said it runs";

    const Window manager = Client(2);
    SetWindowProperty(manager, atoms_.netSupportingWmCheck, manager);
    SetWindowProperty(root, atoms_.netSupportingWmCheck, manager);
    EXPECT_EQ(reader_.Read().active, target);
    EXPECT_EQ(reader_.Read().active, target) << "read again with the manager remembered";

    XDestroyWindow(x_, manager); // the manager is gone, its root properties stay
    XSync(x_, False);
    EXPECT_FALSE(reader_.Read().active);

    const Window next = Client(3); // another manager starts
    SetWindowProperty(next, atoms_.netSupportingWmCheck, next);
    SetWindowProperty(root, atoms_.netSupportingWmCheck, next);
    EXPECT_EQ(reader_.Read().active, target);
}

} // namespace
} // namespace lanmo::e2e
