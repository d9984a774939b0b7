// Any class of the WaylandTypist shape becomes the route's tracker and
// typist: TextOutput's rule runs over it unchanged.

#include "platform/key_symbols.h"
#include "platform/text_output.h"
#include "platform/virtual_keys.h"
#include "platform/wayland/wayland_text_route.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lanmo::platform::wayland {
namespace {

// Records what reaches the compositor's side.
struct Delivered {
    bool hasTarget = true;
    bool typeSucceeds = true;
    std::vector<std::u32string> typed;
    std::vector<std::pair<Keysym, bool>> keys;
    std::vector<std::u32string> bound;
};

class RecordingConnection final : public WaylandTypist {
public:
    explicit RecordingConnection(Delivered& delivered) : delivered_(delivered) {}
    bool Type(std::u32string_view text) override {
        delivered_.typed.emplace_back(text);
        return delivered_.typeSucceeds;
    }
    bool PressKey(Keysym keysym, bool press) override {
        delivered_.keys.emplace_back(keysym, press);
        return true;
    }
    void BindAhead(std::u32string_view likely) override { delivered_.bound.emplace_back(likely); }
    bool HasTarget() override { return delivered_.hasTarget; }
    void WatchConnection(DescriptorWatch&, std::function<void()>) override {}

private:
    Delivered& delivered_;
};

struct Route {
    Delivered delivered;
    WaylandTextRoute route{std::make_unique<RecordingConnection>(delivered)};
    TextOutput output{route};
};

TEST(WaylandTextRoute, TextGoesWholeToTheFocusHolder) {
    Route r;
    EXPECT_TRUE(r.output.SendTextToTarget(u"中\xD840\xDC00，"));
    EXPECT_EQ(r.delivered.typed, std::vector<std::u32string>{U"中\U00020000，"});
    EXPECT_EQ(r.output.TargetWindow(), WaylandTextRoute::kFocusHolder);
}

TEST(WaylandTextRoute, NoActiveTextFieldMeansNoTargetAndNothingTyped) {
    Route r;
    r.delivered.hasTarget = false;
    EXPECT_FALSE(r.output.SendTextToTarget(u"中"));
    EXPECT_TRUE(r.delivered.typed.empty());
    EXPECT_EQ(r.output.TargetWindow(), WindowHandle{0});

    r.delivered.hasTarget = true; // a text field becomes active again
    EXPECT_TRUE(r.output.SendTextToTarget(u"文"));
    EXPECT_EQ(r.delivered.typed, std::vector<std::u32string>{U"文"});
}

TEST(WaylandTextRoute, ALostConnectionSaysTheTextDidNotGoOut) {
    Route r;
    r.delivered.typeSucceeds = false;
    EXPECT_FALSE(r.output.SendTextToTarget(u"中"));
}

TEST(WaylandTextRoute, KeysGoAsKeysymsDownThenUpAndLeaveTheTargetAlone) {
    Route r;
    r.output.PressKey(kVkBack);
    r.output.PressKey(kVkSpace);
    r.output.PressKey(kVkReturn);
    r.output.PressKey(0x41); // not a key the panel presses
    EXPECT_EQ(r.delivered.keys, (std::vector<std::pair<Keysym, bool>>{{0xFF08, true},
                                                                      {0xFF08, false},
                                                                      {0x0020, true},
                                                                      {0x0020, false},
                                                                      {0xFF0D, true},
                                                                      {0xFF0D, false}}));
    EXPECT_EQ(r.output.TargetWindow(), WindowHandle{0});
}

TEST(WaylandTextRoute, LikelyTextIsBoundAheadAsCodePoints) {
    Route r;
    r.output.PrepareText(u"的\xD840\xDC00", Foreseen::PointedAt);
    EXPECT_EQ(r.delivered.bound, std::vector<std::u32string>{U"的\U00020000"});
    EXPECT_TRUE(r.delivered.typed.empty());
}

} // namespace
} // namespace lanmo::platform::wayland
