// The X11 backend typing into real programs under Xvfb and openbox.

// GoogleTest before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "keyboard_map.h"
#include "platform/text_output.h"
#include "platform/x11/x11_text_route.h"
#include "targets.h"
#include "x_session.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <thread>

namespace lanmo::e2e {
namespace {

using platform::TextOutput;
using platform::x11::X11Options;
using platform::x11::X11TextRoute;

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (const char byte : text)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80 || characters.empty())
            characters.emplace_back(1, byte);
        else
            characters.back() += byte;
    return characters;
}

// Characters to change, add or drop to turn what arrived into what was sent.
std::size_t WrongCharacters(const std::vector<std::string>& sent,
                            const std::vector<std::string>& received) {
    std::vector<std::size_t> row(received.size() + 1);
    for (std::size_t j = 0; j < row.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= sent.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= received.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1, diagonal + (sent[i - 1] == received[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

struct Typing {
    std::unique_ptr<X11TextRoute> windows;
    std::unique_ptr<TextOutput> output;

    explicit Typing(const XSession& session, std::size_t maxSpare = SIZE_MAX) {
        X11Options options;
        options.displayName = session.DisplayName();
        options.maxSpareKeycodes = maxSpare;
        options.restoreKeymapOnSigterm = false; // the test process has its own SIGTERM plans
        windows = X11TextRoute::Open(options);
        if (!windows)
            throw std::runtime_error("X11 backend did not open");
        output = std::make_unique<TextOutput>(*windows);
    }
};

class IntoTarget : public testing::TestWithParam<const char*> {
protected:
    XSession session;
    std::unique_ptr<Target> target = StartTarget(GetParam(), session);

    void ExpectFocusStillOnTarget() {
        EXPECT_EQ(session.ActiveWindow(), target->Client());
        EXPECT_EQ(session.FocusClient(), target->Client());
    }
};

TEST_P(IntoTarget, TypesTextKeysAndCharactersOutsideTheBmp) {
    Typing typing(session);
    TextOutput& out = *typing.output;
    const auto start = std::chrono::steady_clock::now();
    out.SendTextToTarget(u"ab");
    out.PressKey(platform::kVkBack);
    out.SendTextToTarget(u"c");
    out.PressKey(platform::kVkSpace);
    out.SendTextToTarget(u"𠀀.");
    out.SendTextToTarget(u"一乙二十丁厂七卜人入");
    out.SendTextToTarget(u"，、！？。字");
    out.PressKey(platform::kVkReturn);

    const std::string line = "ac 𠀀.一乙二十丁厂七卜人入，、！？。字";
    EXPECT_TRUE(target->ReceivedLine(line)) << "received: " << target->Received();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::string received = target->Received();
    if (received.ends_with("\n"))
        received.pop_back();
    const auto sent = Characters(line), arrived = Characters(received);
    std::printf("typed into %-9s sent %zu, received %zu, wrong %zu, whole line after %.0f ms\n",
                GetParam(), sent.size(), arrived.size(), WrongCharacters(sent, arrived),
                took.count());
    EXPECT_EQ(out.TargetWindow(), target->Client());
    ExpectFocusStillOnTarget();
    session.Screenshot(std::string("typed-") + GetParam());
}

TEST_P(IntoTarget, ForcedRebindsTypeEveryCharacterRight) {
    // Three keycodes for ten new characters a text: every text rebinds,
    // and ones typed before come back on other keycodes.
    Typing typing(session, 3);
    const std::u16string first = u"的一是在不了有和人这";
    const std::u16string second = u"中大为上个国我以要他";
    for (const auto& text : {first, second, first, first.substr(0, 1) + second.substr(9)})
        typing.output->SendTextToTarget(text);
    typing.output->PressKey(platform::kVkReturn);

    EXPECT_TRUE(target->ReceivedLine("的一是在不了有和人这中大为上个国我以要他"
                                     "的一是在不了有和人这的他"))
        << "received: " << target->Received();
    ExpectFocusStillOnTarget();
}

INSTANTIATE_TEST_SUITE_P(Targets, IntoTarget,
                         testing::Values("xterm", "line_edit", "gtk3", "gtk4", "chromium",
                                         "firefox"));

TEST(OwnWindows, OwnForegroundKeepsTheTargetAndTypesNothing) {
    XSession session;
    XtermTarget xterm(session);
    Typing typing(session);

    typing.output->SendTextToTarget(u"a");
    Display* x = session.X();
    const Window own = XCreateSimpleWindow(x, DefaultRootWindow(x), 10, 10, 200, 100, 0, 0, 0);
    XClassHint hint{const_cast<char*>("lanmo-own"), const_cast<char*>("LanmoOwn")};
    XSetClassHint(x, own, &hint);
    XMapWindow(x, own);
    XSync(x, False);
    typing.windows->SetOwnWindows({own});
    ASSERT_TRUE(WaitFor([&] { return session.FindClient("LanmoOwn") == own; }));
    session.Activate(own);
    ASSERT_TRUE(WaitFor([&] { return session.ActiveWindow() == own; }));
    EXPECT_TRUE(typing.windows->Tracker().Foreground().own);

    typing.output->SendTextToTarget(u"x"); // must not land in our own window
    typing.output->PressKey(platform::kVkReturn);
    EXPECT_EQ(typing.output->TargetWindow(), xterm.Client());

    session.Activate(xterm.Client());
    // The typer goes by the active window, which the manager may set after
    // the focus.
    ASSERT_TRUE(WaitFor([&] {
        return session.FocusClient() == xterm.Client() && session.ActiveWindow() == xterm.Client();
    }));
    typing.output->SendTextToTarget(u"b");
    typing.output->PressKey(platform::kVkReturn);
    EXPECT_TRUE(xterm.ReceivedLine("ab")) << "received: " << xterm.Received();
}

TEST(WindowManager, StaleActiveWindowIsNotTrustedAfterTheManagerDies) {
    XSession session;
    XtermTarget xterm(session);
    LineEditTarget edit(session);
    session.Activate(xterm.Client());
    ASSERT_TRUE(WaitFor([&] { return session.ActiveWindow() == xterm.Client(); }));
    session.KillWindowManager();
    XSetInputFocus(session.X(), edit.Client(), RevertToParent, CurrentTime);
    XSync(session.X(), False);
    ASSERT_EQ(session.ActiveWindow(), xterm.Client()) << "expected a stale _NET_ACTIVE_WINDOW";

    Typing typing(session);
    EXPECT_EQ(typing.windows->Tracker().Foreground().window, edit.Client());
    typing.output->SendTextToTarget(u"岚墨");
    typing.output->PressKey(platform::kVkReturn);
    EXPECT_TRUE(edit.ReceivedLine("岚墨")) << "received: " << edit.Received();
    EXPECT_EQ(xterm.Received(), "");
}

TEST(SpareKeycodes, KeycodeBorrowedByAnotherProgramIsLeftAlone) {
    // xdotool and the like bind a free keycode for a moment: it must be
    // neither typed with nor overwritten until it is free again.
    XSession session;
    XtermTarget xterm(session);
    Typing typing(session, 2);
    const std::vector<unsigned char> spares = typing.windows->SpareKeycodes();
    ASSERT_EQ(spares.size(), 2u);
    Display* x = session.X();
    int perKeycode = 0;
    XFree(XGetKeyboardMapping(x, spares[0], 1, &perKeycode));
    std::vector<KeySym> borrowed(static_cast<std::size_t>(perKeycode), NoSymbol);
    borrowed[0] = 0x01002603;
    XChangeKeyboardMapping(x, spares[0], perKeycode, borrowed.data(), 1);
    XSync(x, False);

    typing.output->SendTextToTarget(u"的一");
    XSync(x, False);
    KeySym* now = XGetKeyboardMapping(x, spares[0], 1, &perKeycode);
    EXPECT_EQ(now[0], KeySym{0x01002603});
    XFree(now);

    std::fill(borrowed.begin(), borrowed.end(), NoSymbol);
    XChangeKeyboardMapping(x, spares[0], perKeycode, borrowed.data(), 1);
    XSync(x, False);
    typing.output->SendTextToTarget(u"是在");
    typing.output->PressKey(platform::kVkReturn);
    EXPECT_TRUE(xterm.ReceivedLine("的一是在")) << "received: " << xterm.Received();
}

TEST(SpareKeycodes, BoundAheadLeavingSomeIdleThenTypedRight) {
    XSession session;
    XtermTarget xterm(session);
    Typing typing(session, 6);
    typing.output->PrepareText(u"的一是在不");
    XSync(session.X(), False);
    // Two of six keycodes bound: four stay for what was not foreseen.
    for (const char32_t c : {U'的', U'一'})
        EXPECT_EQ(KeycodesCarrying(session.X(), 0x01000000 | c), 1);
    EXPECT_EQ(KeycodesCarrying(session.X(), 0x01000000 | U'是'), 0);
    // The one the pointer rests on may take all of those but one.
    typing.output->PrepareText(u"是在不人", platform::Foreseen::PointedAt);
    XSync(session.X(), False);
    for (const char32_t c : {U'是', U'在', U'不', U'人'})
        EXPECT_EQ(KeycodesCarrying(session.X(), 0x01000000 | c), c == U'人' ? 0 : 1);
    typing.output->SendTextToTarget(u"一的是在");
    typing.output->PressKey(platform::kVkReturn);
    EXPECT_TRUE(xterm.ReceivedLine("一的是在")) << "received: " << xterm.Received();
}

// A server that stalls between a press and its release must not repeat the
// character: held for longer than the repeat delay, a bound key types once.
TEST(SpareKeycodes, HeldDownTheyTypeOnce) {
    XSession session;
    XtermTarget xterm(session);
    Typing typing(session);
    typing.output->SendTextToTarget(u"字");
    XSync(session.X(), False);
    const KeyCode code = KeycodeCarrying(session.X(), 0x01000000 | 0x5B57);
    ASSERT_NE(code, 0);
    XTestFakeKeyEvent(session.X(), code, True, CurrentTime);
    XSync(session.X(), False);
    std::this_thread::sleep_for(1500ms); // the server repeats after 660 ms
    XTestFakeKeyEvent(session.X(), code, False, CurrentTime);
    typing.output->PressKey(platform::kVkReturn);
    EXPECT_TRUE(xterm.ReceivedLine("字字")) << "received: " << xterm.Received();
}

TEST(SpareKeycodes, RestoredOnQuit) {
    XSession session;
    XtermTarget xterm(session);
    const KeySym zi = 0x01000000 | 0x5B57;
    const std::string repeat = RepeatBits(session.X());
    {
        Typing typing(session);
        typing.output->SendTextToTarget(u"字");
        XSync(session.X(), False);
        EXPECT_EQ(KeycodesCarrying(session.X(), zi), 1);
        EXPECT_FALSE(Repeats(session.X(), KeycodeCarrying(session.X(), zi)));
    }
    EXPECT_EQ(KeycodesCarrying(session.X(), zi), 0);
    EXPECT_EQ(RepeatBits(session.X()), repeat);
}

TEST(SpareKeycodes, RestoredOnSigterm) {
    XSession session;
    XtermTarget xterm(session);
    const KeySym zi = 0x01000000 | 0x5B57;
    const std::string repeat = RepeatBits(session.X());
    ChildProcess probe({LANMO_PLATFORM_PROBE, "type", "字"}, session.Env(), true, true);
    ASSERT_EQ(probe.ReadLine(), "typed");
    EXPECT_EQ(KeycodesCarrying(session.X(), zi), 1);
    EXPECT_FALSE(Repeats(session.X(), KeycodeCarrying(session.X(), zi)));

    probe.Signal(SIGTERM);
    const auto status = probe.WaitExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
    EXPECT_TRUE(WaitFor([&] { return KeycodesCarrying(session.X(), zi) == 0; }, 5s));
    EXPECT_EQ(RepeatBits(session.X()), repeat);
}

// Keycodes another program has bound since the panel last looked stay
// theirs on SIGTERM, as on an ordinary quit: the one carrying our character
// and a free one of our spares alike.
TEST(SpareKeycodes, BorrowedOnesKeptOnSigterm) {
    XSession session;
    XtermTarget xterm(session);
    Display* x = session.X();
    const KeySym zi = UnicodeKeysym(U'字');
    ChildProcess probe({LANMO_PLATFORM_PROBE, "type", "字"}, session.Env(), true, true);
    ASSERT_EQ(probe.ReadLine(), "typed");
    const KeyCode ours = KeycodeCarrying(x, zi);
    ASSERT_NE(ours, 0);
    const std::vector<KeyCode> free = FreeKeycodes(x);
    ASSERT_FALSE(free.empty());
    const KeyCode spare = *std::max_element(free.begin(), free.end()); // spares are the highest
    const KeySym snowman = UnicodeKeysym(U'☃'), comet = UnicodeKeysym(U'☄');
    BindKeycode(x, ours, snowman);
    BindKeycode(x, spare, comet);
    XSync(x, False);

    probe.Signal(SIGTERM);
    ASSERT_TRUE(probe.WaitExit());
    EXPECT_EQ(KeycodesWith(x, snowman), std::vector<KeyCode>{ours});
    EXPECT_EQ(KeycodesWith(x, comet), std::vector<KeyCode>{spare});
}

} // namespace
} // namespace lanmo::e2e
