// Where the real program puts its panel at start-up: under openbox on Xvfb,
// at several scale factors, with a dock that takes part of the screen, and
// on two monitors, the panel must lie wholly inside one screen's free area.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>

#include "child_process.h"
#include "panel_window.h"
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace lanmo::e2e {
namespace {

// Rectangles in the X server's pixels.
struct Box {
    int x, y, width, height;
    bool Holds(const Box& b) const {
        return b.x >= x && b.y >= y && b.x + b.width <= x + width && b.y + b.height <= y + height;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.width << "x" << b.height << "+" << b.x << "+" << b.y;
}

struct ScreenSetup {
    const char* name;
    const char* scale;         // QT_SCALE_FACTOR
    const char* screen;        // Xvfb's screen
    std::vector<Box> monitors; // primary first; empty: the screen is one monitor
    int dock;                  // height of a dock along the bottom, 0 for none
    int expectedX, expectedY;
};

void PrintTo(const ScreenSetup& s, std::ostream* out) {
    *out << s.name;
}

// Expected corners: the golden point of the primary monitor (0.618 of its
// width, half its height, in scaled pixels), pulled in until the panel fits
// the free area; at 1280 x 800 and scale 2 that area is 640 x 400.
const ScreenSetup kScreenSetups[] = {
    {"Scale1", "1", "1280x800x24", {}, 0, 791, 400},
    {"Scale1_5", "1.5", "1280x800x24", {}, 0, 746, 399},
    {"Scale2", "2", "1280x800x24", {}, 0, 568, 326},
    {"Scale2WithDock", "2", "1280x800x24", {}, 40, 568, 286},
    {"TwoMonitorsPrimaryRight",
     "1",
     "2304x800x24",
     {{1024, 0, 1280, 800}, {0, 0, 1024, 768}},
     0,
     1815,
     400},
    {"TwoMonitorsPrimaryRightScale2",
     "2",
     "2304x800x24",
     {{1024, 0, 1280, 800}, {0, 0, 1024, 768}},
     0,
     1592,
     326},
    {"TwoMonitorsPrimaryLeftScale1_5",
     "1.5",
     "2304x800x24",
     {{0, 0, 1280, 800}, {1280, 0, 1024, 768}},
     0,
     746,
     399},
};

class Placement : public ::testing::TestWithParam<ScreenSetup> {
protected:
    void Run(const std::string& program, const std::vector<std::string>& args) {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildProcess run(argv, session->Env());
        const auto status = run.WaitExit();
        ASSERT_TRUE(status && *status == 0) << program << " failed";
    }

    // RandR monitors over the one wide screen: what Qt takes for screens.
    void SplitIntoMonitors(const std::vector<Box>& monitors) {
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const Box& m = monitors[i];
            const std::string geometry = std::to_string(m.width) + "/300x" +
                                         std::to_string(m.height) + "/200+" + std::to_string(m.x) +
                                         "+" + std::to_string(m.y);
            const std::string name = (i == 0 ? "*M" : "M") + std::to_string(i);
            Run("xrandr", {"--setmonitor", name, geometry, i == 0 ? "screen" : "none"});
        }
    }

    // A dock along the bottom edge that reserves its height, as a task bar;
    // the window manager starts with it.
    Box AddDock(int height) {
        Display* x = session->X();
        const Window root = DefaultRootWindow(x);
        const int width = DisplayWidth(x, DefaultScreen(x));
        const int screenHeight = DisplayHeight(x, DefaultScreen(x));
        const Window dock =
            XCreateSimpleWindow(x, root, 0, screenHeight - height, width, height, 0, 0, 0x30506f);
        Atom dockType = XInternAtom(x, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(x, dock, XInternAtom(x, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&dockType), 1);
        long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
        XChangeProperty(x, dock, XInternAtom(x, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(strut), 12);
        XMapWindow(x, dock);
        XSync(x, False);
        // openbox takes the windows that are already mapped when it starts;
        // one mapped while it is still starting may be missed.
        session->StartWindowManager();
        const Box free{0, 0, width, screenHeight - height};
        EXPECT_TRUE(WaitFor([&] { return WorkAreaHeight() == free.height; }))
            << "openbox did not reserve the dock's strip";
        return free;
    }

    long WorkAreaHeight() {
        Display* x = session->X();
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long height = -1;
        if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_WORKAREA", False), 0,
                               4, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data && items >= 4)
            height = reinterpret_cast<long*>(data)[3];
        if (data)
            XFree(data);
        return height;
    }

    Box PanelBox(Window panel) {
        Display* x = session->X();
        XWindowAttributes a{};
        XGetWindowAttributes(x, panel, &a);
        int left = 0, top = 0;
        Window child = 0;
        XTranslateCoordinates(x, panel, DefaultRootWindow(x), 0, 0, &left, &top, &child);
        return {left, top, a.width, a.height};
    }

    std::unique_ptr<XSession> session;
};

TEST_P(Placement, PanelStartsWhollyInsideTheFreeAreaOfOneScreen) {
    const ScreenSetup& setup = GetParam();
    session = std::make_unique<XSession>(false, setup.screen);
    std::vector<Box> freeAreas = setup.monitors;
    if (freeAreas.empty())
        freeAreas.push_back({0, 0, DisplayWidth(session->X(), 0), DisplayHeight(session->X(), 0)});
    else
        SplitIntoMonitors(setup.monitors);
    if (setup.dock > 0) {
        ASSERT_EQ(freeAreas.size(), 1u);
        freeAreas.front() = AddDock(setup.dock);
    } else {
        session->StartWindowManager();
    }

    PrivateHome home("lanmo-placement");
    auto env = home.Env(session->Env());
    env["QT_SCALE_FACTOR"] = setup.scale;
    ChildProcess program({LANMO_EXECUTABLE}, env);
    const double scale = std::stod(setup.scale);
    Window panel = 0;
    ASSERT_TRUE(WaitFor(
        [&] { return (panel = FindPanel(session->X(), DefaultRootWindow(session->X()), scale)); },
        60s))
        << "no panel of " << std::lround(356 * scale) << "x" << std::lround(237 * scale);
    ASSERT_TRUE(WaitUntilLoaded(session->X(), panel, 60s));

    const Box box = PanelBox(panel);
    bool inside = false;
    for (const Box& area : freeAreas)
        inside = inside || area.Holds(box);
    EXPECT_TRUE(inside) << "panel at " << box;
    EXPECT_NEAR(box.x, setup.expectedX, 1) << box;
    EXPECT_NEAR(box.y, setup.expectedY, 1) << box;

    // Stroke 一 fills the candidate grid, for the picture: cells drawn at this
    // scale, not blown up from a smaller picture.
    const auto picture = [&] {
        XImage* image =
            XGetImage(session->X(), panel, 0, 0, box.width, box.height, AllPlanes, ZPixmap);
        std::string bytes;
        if (image)
            bytes.assign(image->data, std::size_t(image->bytes_per_line) * box.height);
        if (image)
            XDestroyImage(image);
        return bytes;
    };
    const std::string before = picture();
    ChildProcess click({"xdotool", "mousemove", std::to_string(box.x + std::lround(17 * scale)),
                        std::to_string(box.y + std::lround(96 * scale)), "click", "1"},
                       session->Env());
    click.WaitExit();
    EXPECT_TRUE(WaitFor([&] { return picture() != before; })) << "stroke 一 changed nothing";
    WaitUntilLoaded(session->X(), panel, 20s);
    const std::string shot = session->Screenshot(std::string("placement-") + setup.name);
    std::cout << "screenshot " << shot << "\n";
}

INSTANTIATE_TEST_SUITE_P(Setups, Placement, ::testing::ValuesIn(kScreenSetups),
                         [](const auto& suite) { return std::string(suite.param.name); });

} // namespace
} // namespace lanmo::e2e
