// The panel and the server's keyboard map: what a killed panel left bound,
// keycodes taken by others, a new layout while the panel runs.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>

#include "keyboard_map.h"
#include "package_query.h"
#include "panel_session.h"
#include "targets.h"
#include "x_session.h"

#include <X11/Xutil.h>

#include <csignal>
#include <string>
#include <vector>

namespace lanmo::e2e {
namespace {

constexpr Spot kStroke1 = StrokeKey(1);
constexpr Spot kStroke2 = StrokeKey(2);

// Takes every keycode still free, as a program that binds keys for its own
// use does; returns the keysyms it put on them.
std::vector<KeySym> TakeFreeKeycodes(Display* x) {
    std::vector<KeySym> taken;
    char32_t other = U'☀';
    for (const KeyCode code : FreeKeycodes(x)) {
        taken.push_back(UnicodeKeysym(other++));
        BindKeycode(x, code, taken.back());
    }
    return taken;
}

// Mapped windows of the program other than the panel: its notices.
int NoticesShown(Display* x, Window from, Window panel) {
    int shown = 0;
    XClassHint hint{};
    if (from != panel && XGetClassHint(x, from, &hint)) {
        XWindowAttributes a{};
        shown = hint.res_class && std::string(hint.res_class) == "lanmo" &&
                XGetWindowAttributes(x, from, &a) && a.map_state == IsViewable;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x, from, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            shown += NoticesShown(x, children[i], panel);
        if (children)
            XFree(children);
    }
    return shown;
}

void Setxkbmap(const XSession& session, const std::string& layout) {
    ChildProcess setxkbmap({"setxkbmap", "-display", session.DisplayName(), layout});
    const auto status = setxkbmap.WaitExit();
    ASSERT_TRUE(status && *status == 0) << "setxkbmap failed";
}

// The first candidate of stroke 丨: the panel that was killed never had it
// on show, so no key of its can carry it.
std::string FirstOfStroke2() {
    return Character(Dict({"get", "StrokeCharacters", "2"}), 0);
}

TEST(PanelKeymap, APanelKilledWithEveryKeycodeTakenLeavesTheNextOneKeysToTypeWith) {
    PanelSession p;
    XtermTarget xterm(p.session);
    Display* x = p.session.X();
    ASSERT_NE(p.Start(), 0u) << "the panel did not appear";
    p.session.Activate(xterm.Client());
    ASSERT_TRUE(WaitFor([&] { return p.session.FocusClient() == xterm.Client(); }));
    p.Click(kStroke1); // its candidates are bound ahead
    ASSERT_TRUE(WaitFor([&] { return FreeKeycodes(x).size() <= 4; }));
    const std::vector<KeySym> others = TakeFreeKeycodes(x);
    ASSERT_TRUE(p.EndPanel(SIGKILL));
    ASSERT_TRUE(FreeKeycodes(x).empty());

    ASSERT_NE(p.Start(), 0u) << "the next panel did not appear";
    p.session.Activate(xterm.Client());
    ASSERT_TRUE(WaitFor([&] { return p.session.FocusClient() == xterm.Client(); }));
    p.Click(kComma);
    p.Click(kStroke2);
    p.Click(kFirstCandidate);
    p.Click(kReturn);
    EXPECT_TRUE(xterm.ReceivedLine("，" + FirstOfStroke2())) << xterm.Received();
    for (const KeySym keysym : others)
        EXPECT_EQ(KeycodesCarrying(x, keysym), 1) << "another program's keycode was taken";
    p.session.Screenshot("panel-after-killed-panel");
}

TEST(PanelKeymap, KeycodesFreedBySetxkbmapWhileItRunsAreTypedWith) {
    PanelSession p;
    XtermTarget xterm(p.session, true);
    Display* x = p.session.X();
    TakeFreeKeycodes(x);
    const Window panel = p.Start();
    ASSERT_NE(panel, 0u) << "the panel did not appear";
    p.session.Activate(xterm.Client());
    ASSERT_TRUE(WaitFor([&] { return p.session.FocusClient() == xterm.Client(); }));
    // The notice of a desktop without a tray goes first.
    ASSERT_TRUE(WaitFor([&] { return NoticesShown(x, DefaultRootWindow(x), panel) == 0; }));

    p.Click(kComma); // no keycode for it: not typed, and the user is told
    EXPECT_TRUE(WaitFor([&] { return NoticesShown(x, DefaultRootWindow(x), panel) == 1; }, 5s))
        << "no notice of the character that was not typed";
    p.session.Screenshot("panel-no-free-keycode");

    Setxkbmap(p.session, "us");
    const std::size_t freed = FreeKeycodes(x).size();
    ASSERT_GT(freed, 0u);
    // A layout key first: once it arrives xterm has taken the new map, as
    // it has by a person's next click.
    p.Click(kFullStop);
    ASSERT_TRUE(WaitFor([&] { return xterm.Received() == "."; })) << xterm.Received();
    p.Click(kComma);
    p.Click(kStroke2);
    p.Click(kFirstCandidate);
    const std::string expected = ".，" + FirstOfStroke2();
    EXPECT_TRUE(WaitFor([&] { return xterm.Received() == expected; })) << xterm.Received();
    EXPECT_EQ(p.session.FocusClient(), xterm.Client());

    // Ended by SIGTERM, it puts back the keycodes it took up meanwhile.
    ASSERT_TRUE(p.EndPanel(SIGTERM));
    EXPECT_EQ(KeycodesCarrying(x, UnicodeKeysym(U'，')), 0);
    EXPECT_EQ(FreeKeycodes(x).size(), freed);
}

} // namespace
} // namespace lanmo::e2e
