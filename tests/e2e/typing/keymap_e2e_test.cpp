// The spare keycodes as the X server keeps them between typers: what a
// killed typer left bound, and keyboard maps that others change.

// GoogleTest before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "keyboard_map.h"
#include "platform/key_symbols.h"
#include "platform/text_output.h"
#include "platform/x11/x11_text_route.h"
#include "targets.h"
#include "x11_typing.h"
#include "x_session.h"

#include <csignal>
#include <string>
#include <vector>

namespace lanmo::e2e {
namespace {

using platform::x11::NotTyped;

constexpr KeySym kSnowman = UnicodeKeysym(U'☃');

std::string Utf8(char32_t c) {
    return platform::Utf8(std::u32string_view(&c, 1));
}

using Typing = X11Typing;

void Setxkbmap(const XSession& session, const std::string& layout) {
    ChildProcess setxkbmap({"setxkbmap", "-display", session.DisplayName(), layout});
    const auto status = setxkbmap.WaitExit();
    ASSERT_TRUE(status && *status == 0) << "setxkbmap failed";
}

// A typer killed with every free keycode bound but one, which a typer that
// lives on took: the next one frees what is still as the killed one left
// it, and nothing of the living one or of a program that rebound a keycode
// since.
TEST(KilledTyper, WhatItLeftBoundIsFreedAndNothingElse) {
    XSession session;
    XtermTarget xterm(session);
    Display* x = session.X();
    std::u32string left;
    for (std::size_t i = 0; i + 1 < FreeKeycodes(x).size(); ++i)
        left += static_cast<char32_t>(U'一' + i);
    std::string leftUtf8;
    for (const char32_t c : left)
        leftUtf8 += Utf8(c);
    ChildProcess killed({LANMO_PLATFORM_PROBE, "type", leftUtf8}, session.Env(), true, true);
    ASSERT_EQ(killed.ReadLine(), "typed");
    ChildProcess living({LANMO_PLATFORM_PROBE, "type", "岚"}, session.Env(), true, true);
    ASSERT_EQ(living.ReadLine(), "typed");
    killed.Signal(SIGKILL);
    ASSERT_TRUE(killed.WaitExit());
    ASSERT_TRUE(FreeKeycodes(x).empty());
    const KeyCode rebound = KeycodeCarrying(x, UnicodeKeysym(left[0]));
    ASSERT_NE(rebound, 0);
    ASSERT_FALSE(Repeats(x, rebound));
    BindKeycode(x, rebound, kSnowman); // another program's now

    Typing typing(session);
    for (const char32_t c : left)
        EXPECT_EQ(KeycodesCarrying(x, UnicodeKeysym(c)), 0) << Utf8(c) << " still bound";
    EXPECT_EQ(KeycodesWith(x, kSnowman), std::vector<KeyCode>{rebound});
    EXPECT_TRUE(Repeats(x, rebound)) << "auto-repeat left off on a keycode no longer ours";
    EXPECT_EQ(KeycodesCarrying(x, UnicodeKeysym(U'岚')), 1) << "a living typer's keycode";

    EXPECT_TRUE(typing.output->SendTextToTarget(u"字，A个"));
    typing.output->PressKey(platform::kVkReturn);
    EXPECT_TRUE(xterm.ReceivedLine(leftUtf8 + "岚字，A个")) << "received: " << xterm.Received();
    EXPECT_TRUE(typing.told.empty());
}

// With every keycode taken the typer types nothing it has no key for and
// says so once; a new keyboard map frees keycodes, and it takes them up.
TEST(KeymapChange, KeycodesFreedBySetxkbmapAreTakenUp) {
    XSession session;
    XtermTarget xterm(session, true);
    Display* x = session.X();
    char32_t other = U'☀';
    for (const KeyCode code : FreeKeycodes(x))
        BindKeycode(x, code, UnicodeKeysym(other++));
    Typing typing(session);
    // A layout key after a new map: xterm has taken the map once it arrives,
    // as it has by a person's next click.
    const auto newLayout = [&](const std::string& typedSoFar) {
        Setxkbmap(session, "us");
        typing.output->SendTextToTarget(u"-");
        ASSERT_TRUE(WaitFor([&] { return xterm.Received() == typedSoFar + "-"; }))
            << "received: " << xterm.Received();
    };

    EXPECT_FALSE(typing.output->SendTextToTarget(u"个"));
    EXPECT_FALSE(typing.output->SendTextToTarget(u"a字")); // the layout's a goes out
    EXPECT_EQ(typing.told, std::vector<NotTyped>{NotTyped::NoFreeKeycode});

    newLayout("a");
    EXPECT_TRUE(typing.output->SendTextToTarget(u"个字"));
    // A new map switches auto-repeat back on for the keys it changes, ours
    // among them: a stalled release would repeat the character.
    newLayout("a-个字");
    EXPECT_TRUE(typing.output->SendTextToTarget(u"的"));
    EXPECT_TRUE(WaitFor([&] { return xterm.Received() == "a-个字-的"; }))
        << "received: " << xterm.Received();
    ASSERT_FALSE(typing.windows->SpareKeycodes().empty());
    for (const KeyCode code : typing.windows->SpareKeycodes())
        EXPECT_FALSE(Repeats(x, code)) << "keycode " << int(code);
    EXPECT_EQ(typing.told.size(), 1u);
}

} // namespace
} // namespace lanmo::e2e
