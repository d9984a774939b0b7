// Which windows are Java's and how a text for one is split between keys and
// the clipboard.

#include "platform/x11/java_text_route.h"

#include <gtest/gtest.h>

#include <vector>

namespace lanmo::platform::x11 {
namespace {

struct WindowCase {
    WmClass focus;
    WmClass client;
    bool java;
};

TEST(JavaTextRoute, RecognisesWindowsOfTheJdkToolkit) {
    const WindowCase cases[] = {
        // JDK 17: the frame is named after the program, the focus proxy inside it.
        {{"Focus-Proxy-Window", "FocusProxy"}, {"SwingTarget", "SwingTarget"}, true},
        // Older JDKs name the frame after its peer class.
        {{"", ""}, {"sun-awt-X11-XFramePeer", "Editor"}, true},
        {{"sun-awt-X11-XDialogPeer", "Editor"}, {"sun-awt-X11-XDialogPeer", "Editor"}, true},
        {{"", ""}, {"Editor", "sun-awt-X11-XFramePeer"}, true},
        // Others, also ones close to these names.
        {{"xterm", "XTerm"}, {"xterm", "XTerm"}, false},
        {{"", ""}, {"firefox-esr", "firefox-esr"}, false},
        {{"Focus-Proxy-Window", ""}, {"app", "App"}, false},
        {{"", ""}, {"sun-awt-X11", "App"}, false},
        {{"", ""}, {"", ""}, false},
    };
    for (const WindowCase& c : cases)
        EXPECT_EQ(IsJavaAwtWindow(c.focus, c.client), c.java)
            << c.focus.instance << "/" << c.focus.className << " in " << c.client.instance << "/"
            << c.client.className;
}

TEST(JavaTextRoute, OnlyCharactersOutsideTheBmpNeedTheClipboard) {
    EXPECT_FALSE(NeedsPasteIntoJava(U"abc中文，\uFFFD\uFFFF"));
    EXPECT_FALSE(NeedsPasteIntoJava(U""));
    EXPECT_TRUE(NeedsPasteIntoJava(U"a\U00010000"));
    EXPECT_TRUE(NeedsPasteIntoJava(U"\U00020676"));
    EXPECT_TRUE(NeedsPasteIntoJava(U"\U0010FFFF"));
}

struct SplitCase {
    std::u32string text;
    std::vector<TextPiece> pieces;
};

TEST(JavaTextRoute, SplitsIntoRunsInOrder) {
    const SplitCase cases[] = {
        {U"", {}},
        {U"中文ab", {{false, U"中文ab"}}},
        {U"\U00020676", {{true, U"\U00020676"}}},
        {U"a\U00020676b", {{false, U"a"}, {true, U"\U00020676"}, {false, U"b"}}},
        {U"\U00020000\U00020001，z", {{true, U"\U00020000\U00020001"}, {false, U"，z"}}},
        {U"字\U00020676\n\U00020000",
         {{false, U"字"}, {true, U"\U00020676"}, {false, U"\n"}, {true, U"\U00020000"}}},
    };
    for (const SplitCase& c : cases) {
        const auto pieces = SplitForJava(c.text);
        EXPECT_EQ(pieces, c.pieces) << "pieces of a text of " << c.text.size();
        std::u32string joined;
        for (const TextPiece& piece : pieces) {
            EXPECT_FALSE(piece.text.empty());
            joined += piece.text;
        }
        EXPECT_EQ(joined, c.text);
    }
}

} // namespace
} // namespace lanmo::platform::x11
