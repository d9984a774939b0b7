// The focus watch on Qt's connection to a real X server: whatever moves the
// focus away from the watched window, or makes another window active, is
// seen; what does neither is not.

// GoogleTest and Qt before Xlib, whose macros (None, Bool) break them.
#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include "platform/x11/qt_focus_watch.h"
#include "x_session.h"

#include <xcb/xcb.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <functional>
#include <memory>

namespace lanmo::e2e {
namespace {

using platform::x11::QtFocusWatch;

// Counts the notices of one root property Qt has handed on: once the notice
// of a change made after another has passed, so has the other's. Only the
// marker's count: a case's own change would otherwise pass for the marker.
class RootNotices : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            seen += reinterpret_cast<const xcb_property_notify_event_t*>(e)->atom == marker;
        return false;
    }
    unsigned long marker = 0;
    int seen = 0;
};

class FocusWatchTest : public ::testing::Test {
public: // the cases below change the session through it
    static void SetUpTestSuite() {
        session_ = new XSession(false);
        qputenv("DISPLAY", QByteArray::fromStdString(session_->DisplayName()));
        qputenv("QT_QPA_PLATFORM", "xcb");
        static int argc = 1;
        static char name[] = "focus_watch_e2e_test";
        static char* argv[] = {name, nullptr};
        app_ = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app_;
        delete session_;
    }

    FocusWatchTest() : x_(session_->X()) {
        notices_.marker = XInternAtom(x_, kMarker, False);
        qGuiApp->installNativeEventFilter(&notices_);
    }
    ~FocusWatchTest() override { qGuiApp->removeNativeEventFilter(&notices_); }

    Window MappedWindow() {
        const Window w = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 50, 50, 0, 0, 0);
        XMapWindow(x_, w);
        XSync(x_, False);
        return w;
    }
    void Focus(Window w) {
        XSetInputFocus(x_, w, RevertToPointerRoot, CurrentTime);
        XSync(x_, False);
    }
    void SetRootWindowProperty(const char* name, Window value) {
        const long v = static_cast<long>(value);
        XChangeProperty(x_, DefaultRootWindow(x_), XInternAtom(x_, name, False), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&v), 1);
        XSync(x_, False);
    }
    // Lets Qt hand on everything the server sent before a marker change of
    // a root property no watch cares about.
    void HandleEventsSoFar() {
        const int before = notices_.seen;
        SetRootWindowProperty(kMarker, 0);
        ASSERT_TRUE(WaitFor([&] {
            QCoreApplication::processEvents();
            return notices_.seen > before;
        }));
    }

    static constexpr const char* kMarker = "LANMO_TEST_MARKER";
    static XSession* session_;
    static QGuiApplication* app_;
    Display* x_;
    RootNotices notices_;
};

XSession* FocusWatchTest::session_ = nullptr;
QGuiApplication* FocusWatchTest::app_ = nullptr;

TEST_F(FocusWatchTest, WhatMovesTheFocusOrTheActiveWindowIsSeen) {
    struct Case {
        const char* what;
        std::function<void(FocusWatchTest&, Window watched, Window other)> change;
        bool seen;
    };
    const Case cases[] = {
        {"nothing", [](FocusWatchTest&, Window, Window) {}, false},
        {"another root property",
         [](FocusWatchTest& t, Window, Window other) {
             t.SetRootWindowProperty("_NET_CLIENT_LIST_STACKING", other);
         },
         false},
        {"the focus moved", [](FocusWatchTest& t, Window, Window other) { t.Focus(other); }, true},
        {"the focus moved into a child",
         [](FocusWatchTest& t, Window watched, Window) {
             const Window child = XCreateSimpleWindow(t.x_, watched, 0, 0, 5, 5, 0, 0, 0);
             XMapWindow(t.x_, child);
             t.Focus(child);
         },
         true},
        {"the window was unmapped",
         [](FocusWatchTest& t, Window watched, Window) {
             XUnmapWindow(t.x_, watched);
             XSync(t.x_, False);
         },
         true},
        {"the window was destroyed",
         [](FocusWatchTest& t, Window watched, Window) {
             XDestroyWindow(t.x_, watched);
             XSync(t.x_, False);
         },
         true},
        {"the keyboard was grabbed",
         [](FocusWatchTest& t, Window, Window other) {
             XGrabKeyboard(t.x_, other, False, GrabModeAsync, GrabModeAsync, CurrentTime);
             XSync(t.x_, False);
             XUngrabKeyboard(t.x_, CurrentTime);
             XSync(t.x_, False);
         },
         true},
        {"another window became active",
         [](FocusWatchTest& t, Window, Window other) {
             t.SetRootWindowProperty("_NET_ACTIVE_WINDOW", other);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QtFocusWatch watch;
        const Window watched = MappedWindow(), other = MappedWindow();
        Focus(watched);
        SetRootWindowProperty("_NET_ACTIVE_WINDOW", watched);
        HandleEventsSoFar();
        ASSERT_TRUE(watch.Watch(watched, watched));
        c.change(*this, watched, other);
        HandleEventsSoFar();
        EXPECT_EQ(watch.Unchanged(), !c.seen);
    }
}

TEST_F(FocusWatchTest, AWatchIsConfirmedOnlyForTheFocusAndActiveWindowOfNow) {
    QtFocusWatch watch;
    const Window a = MappedWindow(), b = MappedWindow();
    Focus(a);
    SetRootWindowProperty("_NET_ACTIVE_WINDOW", a);
    HandleEventsSoFar(); // a notice still on its way counts as a change
    EXPECT_FALSE(watch.Watch(b, a)) << "not the focus";
    EXPECT_FALSE(watch.Unchanged());
    EXPECT_FALSE(watch.Watch(a, b)) << "not the active window";
    EXPECT_TRUE(watch.Watch(a, std::nullopt)) << "no manager: the active window is not asked";
    EXPECT_TRUE(watch.Watch(a, a));
    // A window gone before it is watched: the error stays out of Qt's way.
    const Window gone = MappedWindow();
    XDestroyWindow(x_, gone);
    XSync(x_, False);
    EXPECT_FALSE(watch.Watch(gone, std::nullopt));
    EXPECT_FALSE(watch.Unchanged());
    // Watching the focus again after a change starts afresh.
    Focus(b);
    HandleEventsSoFar();
    EXPECT_TRUE(watch.Watch(b, std::nullopt));
    HandleEventsSoFar();
    EXPECT_TRUE(watch.Unchanged());
}

} // namespace
} // namespace lanmo::e2e
