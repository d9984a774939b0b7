#include "platform/ibus/engine_focus.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lanmo::platform::ibus {
namespace {

constexpr EngineId kA = 1, kB = 2;

// One engine signal as ibus-daemon sends it.
struct Event {
    enum Kind { In, InWithoutId, Out, Gone } kind;
    EngineId engine;
    std::string client; // of a focus-in
};

struct Case {
    const char* name;
    std::vector<Event> events;
    std::optional<EngineId> target;
};

class EngineFocusCases : public ::testing::TestWithParam<Case> {};

TEST_P(EngineFocusCases, TargetFollowsTheFocusedField) {
    EngineFocus focus;
    for (const Event& e : GetParam().events) {
        switch (e.kind) {
        case Event::In:
            focus.FocusIn(e.engine, e.client);
            break;
        case Event::InWithoutId:
            focus.FocusInWithoutId(e.engine);
            break;
        case Event::Out:
            focus.FocusOut(e.engine);
            break;
        case Event::Gone:
            focus.Gone(e.engine);
            break;
        }
    }
    EXPECT_EQ(focus.Target(), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, EngineFocusCases,
    ::testing::Values(
        Case{"NothingYet", {}, std::nullopt},
        Case{"WaylandField", {{Event::In, kA, "gnome-shell"}}, kA},
        Case{"X11ProgramThroughXim", {{Event::In, kA, "xim"}}, kA},
        // ibus-daemon's own context while nothing can receive text.
        Case{"FakeContextIsNoTarget", {{Event::In, kA, "fake"}}, std::nullopt},
        Case{"UnnamedClientIsNoTarget", {{Event::In, kA, ""}}, std::nullopt},
        Case{"FieldThenFake",
             {{Event::In, kA, "gnome-shell"}, {Event::In, kA, "fake"}},
             std::nullopt},
        // One context is focused at a time, on whichever engine.
        Case{"FakeOnAnotherEngineEndsTheField",
             {{Event::In, kA, "gnome-shell"}, {Event::In, kB, "fake"}},
             std::nullopt},
        Case{"FocusOut", {{Event::In, kA, "gnome-shell"}, {Event::Out, kA, ""}}, std::nullopt},
        // A focus-out that arrives after the next field's focus-in.
        Case{"LateFocusOutOfTheLastField",
             {{Event::In, kA, "gnome-shell"}, {Event::In, kB, "xim"}, {Event::Out, kA, ""}},
             kB},
        // ibus-daemon has not yet learned that the engine has focus ids.
        Case{"FocusInWithoutIdIsTakenAsAField",
             {{Event::In, kA, "fake"}, {Event::InWithoutId, kB, ""}},
             kB},
        Case{"FakeAfterFocusInWithoutId",
             {{Event::InWithoutId, kA, ""}, {Event::In, kA, "fake"}},
             std::nullopt},
        Case{"FocusOutAfterFocusInWithoutId",
             {{Event::InWithoutId, kA, ""}, {Event::Out, kA, ""}},
             std::nullopt},
        Case{"EngineDestroyed",
             {{Event::In, kA, "gnome-shell"}, {Event::Gone, kA, ""}},
             std::nullopt},
        Case{"OtherEngineDestroyed", {{Event::In, kA, "gnome-shell"}, {Event::Gone, kB, ""}}, kA}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(EngineFocus, EnabledWhileAnyEngineIs) {
    EngineFocus focus;
    EXPECT_FALSE(focus.Enabled());
    focus.Enable(kA);
    focus.Enable(kB);
    focus.Disable(kA);
    EXPECT_TRUE(focus.Enabled());
    focus.Gone(kB);
    EXPECT_FALSE(focus.Enabled());
}

} // namespace
} // namespace lanmo::platform::ibus
