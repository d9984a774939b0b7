#include "platform/simulated/simulated_window_system.h"
#include "platform/text_output.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lanmo::platform {
namespace {

using simulated::KeyEvent;
using simulated::PostedMessage;
using simulated::SimulatedWindowSystem;
using user32::kWmChar;

constexpr ThreadId kUiThread = 10;
constexpr ThreadId kEditorThread = 20;
constexpr ThreadId kOtherThread = 30;

enum class Role { None, Panel, Editor, EditBox, Other };

// A desktop with our panel, an editor (top-level window with a focused edit
// box) and another program's window.
struct Desktop {
    SimulatedWindowSystem windows{kUiThread};
    WindowHandle panel = windows.AddWindow(kUiThread);
    WindowHandle editor = windows.AddWindow(kEditorThread);
    WindowHandle editBox = windows.AddWindow(kEditorThread);
    WindowHandle other = windows.AddWindow(kOtherThread);
    TextOutput output{windows};

    Desktop() { windows.SetFocus(kEditorThread, editBox); }

    WindowHandle Of(Role role) const {
        switch (role) {
        case Role::Panel:
            return panel;
        case Role::Editor:
            return editor;
        case Role::EditBox:
            return editBox;
        case Role::Other:
            return other;
        case Role::None:
            break;
        }
        return 0;
    }

    std::vector<PostedMessage> CharsTo(WindowHandle window, std::u16string_view text) const {
        std::vector<PostedMessage> messages;
        for (const char16_t unit : text)
            messages.push_back({window, kWmChar, unit, 1});
        return messages;
    }
};

struct TargetCase {
    const char* name;
    std::optional<Role> earlierForeground; // a send that ran before, with this foreground
    Role foreground;
    bool editorHasFocus;
    bool attachFails;
    Role expectedDestination;
    Role expectedTarget;
    ThreadId expectedThread;
};

class TargetChoice : public testing::TestWithParam<TargetCase> {};

TEST_P(TargetChoice, PostsEachCodeUnitToTheChosenWindowAndRemembersTheTarget) {
    const TargetCase& c = GetParam();
    Desktop desktop;
    if (c.earlierForeground) {
        desktop.windows.SetForeground(desktop.Of(*c.earlierForeground));
        desktop.output.SendTextToTarget(u"x");
        desktop.windows.ClearLogs();
    }
    if (!c.editorHasFocus)
        desktop.windows.SetFocus(kEditorThread, 0);
    if (c.attachFails)
        desktop.windows.FailAttachTo(kEditorThread);
    desktop.windows.SetForeground(desktop.Of(c.foreground));

    const bool sent = desktop.output.SendTextToTarget(u"字a");

    const WindowHandle destination = desktop.Of(c.expectedDestination);
    EXPECT_EQ(sent, destination != 0) << "told the text went out";
    EXPECT_EQ(desktop.windows.Posted(),
              destination ? desktop.CharsTo(destination, u"字a") : std::vector<PostedMessage>{});
    EXPECT_EQ(desktop.output.TargetWindow(), desktop.Of(c.expectedTarget));
    EXPECT_EQ(desktop.output.TargetThreadId(), c.expectedThread);
    EXPECT_TRUE(desktop.windows.Attached().empty()) << "input attachment left in place";
    EXPECT_TRUE(desktop.windows.KeyLog().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetChoice,
    testing::Values(TargetCase{"ForeignEditBoxFocused",
                               {},
                               Role::Editor,
                               true,
                               false,
                               Role::EditBox,
                               Role::Editor,
                               kEditorThread},
                    TargetCase{"NoFocusedControlGoesToTopLevel",
                               {},
                               Role::Editor,
                               false,
                               false,
                               Role::Editor,
                               Role::Editor,
                               kEditorThread},
                    TargetCase{"AttachFailsGoesToTopLevel",
                               {},
                               Role::Editor,
                               true,
                               true,
                               Role::Editor,
                               Role::Editor,
                               kEditorThread},
                    TargetCase{"PanelForegroundNoTargetYetTypesNothing",
                               {},
                               Role::Panel,
                               true,
                               false,
                               Role::None,
                               Role::None,
                               0},
                    TargetCase{"PanelForegroundKeepsEarlierTarget", Role::Editor, Role::Panel, true,
                               false, Role::EditBox, Role::Editor, kEditorThread},
                    TargetCase{"NoForegroundClearsTarget", Role::Editor, Role::None, true, false,
                               Role::None, Role::None, 0},
                    TargetCase{"NewForeignForegroundReplacesTarget", Role::Editor, Role::Other,
                               true, false, Role::Other, Role::Other, kOtherThread}),
    [](const testing::TestParamInfo<TargetCase>& param) { return param.param.name; });

TEST(TextOutput, CharacterOutsideTheBmpGoesOutAsTwoSurrogatesHighFirst) {
    Desktop desktop;
    desktop.windows.SetForeground(desktop.editor);
    desktop.output.SendTextToTarget(u"𠀀。");
    EXPECT_EQ(desktop.windows.Posted(),
              (std::vector<PostedMessage>{{desktop.editBox, kWmChar, 0xD840, 1},
                                          {desktop.editBox, kWmChar, 0xDC00, 1},
                                          {desktop.editBox, kWmChar, 0x3002, 1}}));
    EXPECT_EQ(desktop.windows.DeliveryCount(), 1);
}

TEST(TextOutput, EmptyTextPostsNothingButStillFindsTheTarget) {
    Desktop desktop;
    desktop.windows.SetForeground(desktop.editor);
    desktop.output.SendTextToTarget(u"");
    EXPECT_TRUE(desktop.windows.Posted().empty());
    EXPECT_EQ(desktop.output.TargetWindow(), desktop.editor);
}

TEST(TextOutput, TargetFoundAgainAfterForegroundOfNone) {
    Desktop desktop;
    desktop.windows.SetForeground(0);
    desktop.output.SendTextToTarget(u"a");
    desktop.windows.SetForeground(desktop.editor);
    desktop.output.SendTextToTarget(u"b");
    EXPECT_EQ(desktop.windows.Posted(), desktop.CharsTo(desktop.editBox, u"b"));
}

TEST(TextOutput, StaleTargetMakesThePostsFailSilently) {
    Desktop desktop;
    desktop.windows.SetForeground(desktop.editor);
    desktop.output.SendTextToTarget(u"a");
    desktop.windows.ClearLogs();
    desktop.windows.RemoveWindow(desktop.editBox);
    desktop.windows.RemoveWindow(desktop.editor);
    desktop.windows.SetForeground(desktop.panel);
    desktop.output.SendTextToTarget(u"b");
    EXPECT_TRUE(desktop.windows.Posted().empty());
    EXPECT_EQ(desktop.output.TargetWindow(), desktop.editor); // not overwritten by our own window
}

TEST(TextOutput, PressKeySendsDownThenUpWithTheScanCodeAndLeavesTheTargetAlone) {
    Desktop desktop;
    desktop.windows.SetForeground(desktop.editor);
    desktop.output.PressKey(kVkReturn);
    desktop.output.PressKey(kVkBack);
    EXPECT_EQ(desktop.windows.KeyLog(),
              (std::vector<KeyEvent>{{kVkReturn, 0x1C, 0, 0},
                                     {kVkReturn, 0x1C, kKeyEventKeyUp, 0},
                                     {kVkBack, 0x0E, 0, 0},
                                     {kVkBack, 0x0E, kKeyEventKeyUp, 0}}));
    EXPECT_TRUE(desktop.windows.Posted().empty());
    EXPECT_EQ(desktop.output.TargetWindow(), WindowHandle{0});
}

} // namespace
} // namespace lanmo::platform
