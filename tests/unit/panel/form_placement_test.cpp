#include "panel/form_placement.h"

#include <gtest/gtest.h>

namespace lanmo::panel {
namespace {

constexpr QSize kPanel{356, 237};

ScreenArea Full(QRect geometry) {
    return {geometry, geometry};
}

TEST(FormPlacement, GoldenSectionOfTheScreen) {
    EXPECT_EQ(MoveFormPosition({1920, 1080}), QPoint(1187, 540));
    EXPECT_EQ(MoveFormPosition({1024, 768}), QPoint(633, 384));
    EXPECT_EQ(MoveFormPosition({1000, 5}), QPoint(618, 2)); // 2.5 rounds to even
}

// Screens in device-independent pixels: a 1280 × 800 screen is 640 × 400 at
// scale 2, 853 × 533 at 1.5.
TEST(FormPlacement, PanelLiesInsideTheAvailableAreaOfItsScreen) {
    struct Case {
        const char* name;
        std::vector<ScreenArea> screens; // primary first
        QPoint expected;
    };
    const Case cases[] = {
        {"1920 x 1080: the golden point itself", {Full({0, 0, 1920, 1080})}, {1187, 540}},
        {"1024 x 768", {Full({0, 0, 1024, 768})}, {633, 384}},
        {"1280 x 800 at scale 2: pulled left and up", {Full({0, 0, 640, 400})}, {284, 163}},
        {"1280 x 800 at scale 1.5: pulled left", {Full({0, 0, 853, 533})}, {497, 266}},
        {"scale 2 with a bottom bar", {{{0, 0, 640, 400}, {0, 0, 640, 380}}}, {284, 143}},
        {"narrow screen with a left bar", {{{0, 0, 410, 307}, {30, 0, 380, 307}}}, {54, 70}},
        {"panel larger than the screen keeps its head inside",
         {{{0, 0, 320, 200}, {0, 10, 320, 190}}},
         {0, 10}},
        {"primary right of another screen",
         {Full({1024, 0, 1280, 800}), Full({0, 0, 1024, 768})},
         {1815, 400}},
        {"scale 2, primary left: stays on the primary rather than straddling",
         {Full({0, 0, 640, 400}), Full({640, 0, 512, 384})},
         {284, 163}},
        {"primary left of the origin",
         {Full({-1280, 0, 1280, 800}), Full({0, 0, 1920, 1080})},
         {-489, 400}},
        {"primary below another, with a top bar",
         {{{0, 768, 1024, 768}, {0, 798, 1024, 738}}, Full({0, 0, 1024, 768})},
         {633, 1152}},
        {"no screen", {}, {0, 0}},
    };
    for (const Case& c : cases) {
        const QPoint at = PanelPosition(c.screens, kPanel);
        EXPECT_EQ(at, c.expected) << c.name;
        if (!c.screens.empty() && c.screens.front().available.width() >= kPanel.width() &&
            c.screens.front().available.height() >= kPanel.height()) {
            EXPECT_TRUE(c.screens.front().available.contains(QRect(at, kPanel))) << c.name;
        }
    }
}

} // namespace
} // namespace lanmo::panel
