// The Windows desktop the other Windows tests stand on: a fresh Wine prefix
// on a private Xvfb with openbox, notepad typed into with xdotool, its text
// and the focus read back through probe.exe.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>

#include "wine_session.h"

namespace lanmo::e2e {
namespace {

TEST(WineDesktop, NotepadTakesTypingAndTheProbeReadsItBack) {
    WineSession wine;
    // Nothing to read before notepad runs: the probe answers nothing.
    EXPECT_EQ(wine.NotepadText(), std::nullopt);
    EXPECT_FALSE(wine.WaitForWindow("Notepad", std::chrono::milliseconds(200)));
    ASSERT_TRUE(wine.StartNotepad()) << "notepad's window did not show";
    EXPECT_EQ(wine.NotepadText(), "");
    // The X window Wine made for notepad takes the keys.
    wine.X().Activate(wine.X().WaitForActive("notepad.exe"));

    // Plain ASCII: for other characters xdotool remaps a spare key code on
    // the fly, and Wine reads the new keyboard map too late for some.
    wine.X().Xdotool({"type", "--delay", "20", "Hello, Wine"});
    wine.X().Xdotool({"key", "Return"});
    wine.X().Xdotool({"type", "2"});
    EXPECT_TRUE(wine.WaitForNotepadText("Hello, Wine\r\n2")) << wine.NotepadText().value_or("-");

    const auto focus = wine.Focus();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->foregroundClass, "Notepad");
    EXPECT_EQ(focus->foregroundTitle, "Untitled - Notepad");
    EXPECT_EQ(focus->focusClass, "Edit");
    wine.X().Screenshot("windows-notepad");
}

} // namespace
} // namespace lanmo::e2e
