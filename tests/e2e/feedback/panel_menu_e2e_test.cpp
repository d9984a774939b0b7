// The program's menu and its dialogs as a user meets them on a desktop
// without a tray: the real program started as a user starts it, Xvfb with
// openbox, a program being typed into, the mouse and keys driven by xdotool.
// GoogleTest first: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "child_process.h"
#include "panel_window.h"
#include "targets.h"
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lanmo::e2e {
namespace {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Intersects(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool Inside(const Rect& o) const {
        return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h;
    }
};

constexpr Rect kScreen{0, 0, 1280, 800};

std::string Utf8Name(Display* x, Window w) {
    const Atom name = XInternAtom(x, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(x, w, name, 0, 256, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        text.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return text;
}

Rect RootRect(Display* x, Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(x, w, &a);
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(x, w, DefaultRootWindow(x), 0, 0, &rx, &ry, &child);
    return {rx, ry, a.width, a.height};
}

// The root's children, bottom to top.
std::vector<Window> Stack(Display* x) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> out;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
        out.assign(children, children + count);
        if (children)
            XFree(children);
    }
    return out;
}

// The root's child that holds `w`: the window manager's frame, or `w`.
Window TopOf(Display* x, Window w) {
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(x, w, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root)
            return w;
        w = parent;
    }
}

// A mapped menu: an unmanaged window of the program holding the point.
std::optional<Rect> OpenMenu(Display* x, int px, int py) {
    for (const Window w : Stack(x)) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(x, w, &a) || a.map_state != IsViewable || !a.override_redirect)
            continue;
        const Rect r = RootRect(x, w);
        if (r.w > 60 && r.h > 60 && Rect{px, py, 1, 1}.Intersects(r))
            return r;
    }
    return std::nullopt;
}

// The client window of the program whose title is `title` (the toolkit may
// add the program's name after it).
Window FindTitled(Display* x, Window from, const std::string& title) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(x, from, &a) && a.map_state == IsViewable &&
        Utf8Name(x, from).rfind(title, 0) == 0)
        return from;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(x, from, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i)
            found = FindTitled(x, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

class MenuSession {
public:
    MenuSession() {
        target_ = StartTarget("lineedit", session);
        panelProcess_ = std::make_unique<ChildProcess>(std::vector<std::string>{LANMO_EXECUTABLE},
                                                       home_.Env(session.Env()));
        WaitFor([&] { return (panel = FindPanel(session.X(), Root())) != 0; }, 60s);
        if (panel)
            WaitUntilLoaded(session.X(), panel, 60s);
        session.Activate(target_->Client());
        WaitFor([&] { return session.FocusClient() == target_->Client(); });
    }

    Window Root() const { return DefaultRootWindow(session.X()); }
    Target& target() { return *target_; }
    ChildProcess& program() { return *panelProcess_; }

    void Xdotool(const std::vector<std::string>& args) { session.Xdotool(args); }

    // A right click that does not move, on the panel's head at (hx, hy).
    std::optional<Rect> RightClickHead(int hx, int hy) {
        const Rect p = RootRect(session.X(), panel);
        Xdotool({"mousemove", std::to_string(p.x + hx), std::to_string(p.y + hy), "click", "3"});
        std::optional<Rect> menu;
        WaitFor(
            [&] { return (menu = OpenMenu(session.X(), p.x + hx + 2, p.y + hy + 2)).has_value(); },
            5s);
        return menu;
    }

    XSession session;
    Window panel = 0;

private:
    PrivateHome home_{"lanmo-menu-e2e"};
    std::unique_ptr<Target> target_;
    std::unique_ptr<ChildProcess> panelProcess_;
};

// Between the logo (1–121) and the first head button (181).
constexpr int kHeadX = 150;
constexpr int kHeadY = 10;
constexpr int kLogoX = 60;
// The "，" button of the punctuation row.
constexpr int kCommaX = 3 + 206 + 12;
constexpr int kCommaY = 48 + 15;

TEST(PanelMenu, WithoutATrayTheHeadOffersTheMenuTheFocusStaysAndQuitEnds) {
    MenuSession s;
    ASSERT_NE(s.panel, 0u) << "the panel did not appear";
    const Window target = s.target().Client();
    ASSERT_EQ(s.session.FocusClient(), target);

    // On the head: the menu opens at the pointer; Esc closes it and the
    // target still has the focus and takes the next character.
    std::optional<Rect> menu = s.RightClickHead(kHeadX, kHeadY);
    ASSERT_TRUE(menu.has_value()) << "no menu after a right click on the head";
    s.session.Screenshot("panel-head-menu");
    s.Xdotool({"key", "Escape"});
    ASSERT_TRUE(WaitFor([&] { return !OpenMenu(s.session.X(), menu->x + 5, menu->y + 5); }, 5s));
    EXPECT_EQ(s.session.FocusClient(), target);
    EXPECT_EQ(s.session.ActiveWindow(), target);
    const Rect p = RootRect(s.session.X(), s.panel);
    s.Xdotool({"mousemove", std::to_string(p.x + kCommaX), std::to_string(p.y + kCommaY), "click",
               "1", "key", "Return"});
    EXPECT_TRUE(s.target().ReceivedLine("，")) << s.target().Received();
    EXPECT_EQ(s.session.FocusClient(), target);

    // On the logo too; its last item, 退出, ends the program.
    menu = s.RightClickHead(kLogoX, kHeadY);
    ASSERT_TRUE(menu.has_value()) << "no menu after a right click on the logo";
    s.Xdotool({"mousemove", std::to_string(menu->x + 30), std::to_string(menu->y + menu->h - 10),
               "click", "1"});
    const auto status = s.program().WaitExit(20s);
    ASSERT_TRUE(status.has_value()) << "退出 did not end the program";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

TEST(PanelMenu, TheReportDialogOpensBesideThePanelAndAboveIt) {
    MenuSession s;
    ASSERT_NE(s.panel, 0u) << "the panel did not appear";
    const struct {
        const char* name;
        int dx, dy; // where the panel is dragged first (right-button drag)
    } places[] = {{"where it starts", 0, 0}, {"dragged left and up", -700, -380}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        Rect p = RootRect(s.session.X(), s.panel);
        if (place.dx != 0 || place.dy != 0) {
            s.Xdotool({"mousemove", std::to_string(p.x + kHeadX), std::to_string(p.y + kHeadY),
                       "mousedown", "3", "mousemove_relative", "--", std::to_string(place.dx),
                       std::to_string(place.dy), "mouseup", "3"});
            ASSERT_TRUE(WaitFor([&] {
                const Rect now = RootRect(s.session.X(), s.panel);
                return now.x == p.x + place.dx && now.y == p.y + place.dy;
            })) << "the right-button drag did not move the panel";
            EXPECT_FALSE(
                OpenMenu(s.session.X(), p.x + place.dx + kHeadX + 2, p.y + place.dy + kHeadY + 2))
                << "a drag opened the menu";
            p = RootRect(s.session.X(), s.panel);
        }
        ASSERT_TRUE(s.RightClickHead(kHeadX, kHeadY).has_value());
        // 显示主窗口, 关于…, 大小, 问题建议.
        s.Xdotool({"key", "Down", "Down", "Down", "Down", "Return"});
        Window dialog = 0;
        ASSERT_TRUE(WaitFor(
            [&] { return (dialog = FindTitled(s.session.X(), s.Root(), "问题或建议")) != 0; }));
        // Beside the panel, on the screen and above the panel in the stacking
        // order, once the window manager has framed and placed it.
        Window frame = 0;
        Rect d{}, panelFrame{};
        bool above = false;
        WaitFor(
            [&] {
                frame = TopOf(s.session.X(), dialog);
                d = RootRect(s.session.X(), frame);
                panelFrame = RootRect(s.session.X(), TopOf(s.session.X(), s.panel));
                const std::vector<Window> stack = Stack(s.session.X());
                const auto at = [&](Window w) { return std::find(stack.begin(), stack.end(), w); };
                above = at(frame) > at(TopOf(s.session.X(), s.panel));
                return !d.Intersects(panelFrame) && d.Inside(kScreen) && above;
            },
            30s);
        EXPECT_FALSE(d.Intersects(panelFrame)) << "dialog " << d.x << "," << d.y << " " << d.w
                                               << "x" << d.h << " panel " << p.x << "," << p.y;
        EXPECT_TRUE(d.Inside(kScreen)) << d.x << "," << d.y << " " << d.w << "x" << d.h;
        EXPECT_TRUE(above);
        s.session.Screenshot(std::string("report-dialog-") + (place.dx ? "moved" : "start"));

        if (place.dx == 0) {
            // 附图片, the last of the buttons: the file dialog is Qt's, in Chinese.
            const Rect client = RootRect(s.session.X(), dialog);
            s.Xdotool({"mousemove", std::to_string(client.x + client.w - 50),
                       std::to_string(client.y + client.h - 18), "click", "1"});
            Window files = 0;
            ASSERT_TRUE(WaitFor([&] {
                return (files = FindTitled(s.session.X(), s.Root(), "附图片")) != 0;
            })) << "no picture dialog";
            std::this_thread::sleep_for(800ms);
            s.session.Screenshot("report-picture-dialog");
            s.Xdotool({"key", "Escape"});
            ASSERT_TRUE(
                WaitFor([&] { return FindTitled(s.session.X(), s.Root(), "附图片") == 0; }));
        }
        s.Xdotool({"key", "Escape"});
        ASSERT_TRUE(
            WaitFor([&] { return FindTitled(s.session.X(), s.Root(), "问题或建议") == 0; }));
    }
}

} // namespace
} // namespace lanmo::e2e
