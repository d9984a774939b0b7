// The X11 backend typing into a real Java Swing text area under Xvfb and
// openbox: characters outside the BMP go through the clipboard, which is
// given back whole afterwards.

// GoogleTest before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "../typing/x11_typing.h"
#include "../typing/x_session.h"
#include "clipboard_content.h"
#include "clipboard_reader.h"
#include "platform/text_output.h"
#include "platform/x11/x11_text_route.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace lanmo::e2e {
namespace {

using platform::TextOutput;
using platform::x11::X11Options;
using platform::x11::X11TextRoute;
using Clock = std::chrono::steady_clock;

// The Swing text area of SwingTarget.java: its text as it prints it after
// every change (a newline written as \n).
class SwingTarget {
public:
    explicit SwingTarget(XSession& session)
        : process_({LANMO_JAVA, "-cp", LANMO_SWING_TARGET_DIR, "SwingTarget"}, session.Env(),
                   true) {
        if (process_.ReadLine(60s) != "focused")
            throw std::runtime_error("Swing target did not start");
        client_ = session.WaitForActive("SwingTarget");
        if (!client_)
            throw std::runtime_error("Swing target did not come up active");
    }
    Window Client() const { return client_; }

    // Waits until the text is exactly this.
    bool Shows(const std::string& expected) {
        while (text_ != expected) {
            const auto line = process_.ReadLine(20s);
            if (!line)
                return false;
            if (line->starts_with("text "))
                text_ = line->substr(5);
        }
        return true;
    }
    const std::string& Text() const { return text_; }

private:
    ChildProcess process_;
    Window client_ = 0;
    std::string text_;
};

class ClipboardHolder {
public:
    ClipboardHolder(XSession& session, const char* mode)
        : process_({LANMO_CLIPBOARD_HOLDER, mode}, session.Env(), true, true) {
        if (process_.ReadLine() != "owned")
            throw std::runtime_error("clipboard holder did not take the clipboard");
    }

private:
    ChildProcess process_;
};

struct Typing : X11Typing {
    using X11Typing::X11Typing;

    int Notices() const {
        return int(std::count(told.begin(), told.end(), platform::x11::NotTyped::JavaPasteFailed));
    }

    // Sends the text and reports how long the call took.
    double Send(const std::u16string& text) {
        const auto start = Clock::now();
        output->SendTextToTarget(text);
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        return took.count();
    }
};

class JavaSwing : public testing::Test {
protected:
    XSession session;

    void ExpectFocusOn(Window client) {
        EXPECT_EQ(session.ActiveWindow(), client);
        EXPECT_EQ(session.FocusClient(), client);
    }
};

TEST_F(JavaSwing, MixedTextArrivesWholeAndTheClipboardComesBackWithEveryFormat) {
    ClipboardHolder holder(session, "own");
    const auto before = ReadClipboard(session.DisplayName());
    ASSERT_TRUE(before);
    ASSERT_EQ(before->size(), 2u);
    EXPECT_EQ(before->at(kPlainTarget).data, PlainContent());
    EXPECT_EQ(before->at(kHtmlTarget).data, HtmlContent());
    const Window holderWindow = ClipboardOwner(session.X());

    SwingTarget swing(session);
    Typing typing(session);
    // Keys alone: the clipboard is not touched.
    typing.Send(u"中文ab");
    ASSERT_TRUE(swing.Shows("中文ab")) << "shows: " << swing.Text();
    EXPECT_EQ(ClipboardOwner(session.X()), holderWindow);

    // U+20676 arrives as U+0676 through a key.
    const double first = typing.Send(u"x\U00020676中y");
    const double second = typing.Send(u"\U00020000\U00020001，z");
    typing.output->PressKey(platform::kVkReturn);
    const double third = typing.Send(u"字\U00020676");
    EXPECT_TRUE(swing.Shows("中文abx\U00020676中y\U00020000\U00020001，z\\n字\U00020676"))
        << "shows: " << swing.Text();
    std::printf("java clipboard route, ms a text: %.1f (first paste of the JVM), %.1f, %.1f\n",
                first, second, third);

    const auto after = ReadClipboard(session.DisplayName());
    ASSERT_TRUE(after);
    EXPECT_TRUE(*after == *before) << "formats after: " << after->size();
    EXPECT_EQ(after->at(kPlainTarget).data, PlainContent());
    EXPECT_EQ(after->at(kHtmlTarget).type, kHtmlTarget);
    EXPECT_EQ(typing.Notices(), 0);
    ExpectFocusOn(swing.Client());
    session.Screenshot("java-swing-mixed");
}

TEST_F(JavaSwing, EmptyClipboardIsLeftWithoutOwner) {
    ASSERT_EQ(ClipboardOwner(session.X()), 0u);
    SwingTarget swing(session);
    Typing typing(session);
    typing.Send(u"a\U00020676b");
    EXPECT_TRUE(swing.Shows("a\U00020676b")) << "shows: " << swing.Text();
    EXPECT_TRUE(WaitFor([&] { return ClipboardOwner(session.X()) == 0; }))
        << "owner: " << ClipboardOwner(session.X());
    EXPECT_EQ(typing.Notices(), 0);
    ExpectFocusOn(swing.Client());
}

TEST_F(JavaSwing, ClipboardThatCannotBeCopiedTypesNothingAndTellsOnce) {
    ClipboardHolder holder(session, "mute"); // owns the clipboard, answers nothing
    const Window holderWindow = ClipboardOwner(session.X());
    SwingTarget swing(session);
    Typing typing(session);
    typing.Send(u"a\U00020676b");
    typing.Send(u"\U00020000");
    EXPECT_EQ(typing.Notices(), 1);
    // Keys keep their order: had anything of the texts above been typed, it
    // would show before this.
    typing.Send(u"中");
    EXPECT_TRUE(swing.Shows("中")) << "shows: " << swing.Text();
    EXPECT_EQ(ClipboardOwner(session.X()), holderWindow);
    ExpectFocusOn(swing.Client());
}

} // namespace
} // namespace lanmo::e2e
