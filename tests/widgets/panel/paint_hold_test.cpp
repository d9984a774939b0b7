// After a click types, the panel's painting waits a moment, then comes back.

#include "panel/paint_hold.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace lanmo;
using namespace std::chrono_literals;

namespace {

class CountedPaints : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(PaintHold, WhatChangedMeanwhileIsPaintedWhenItEnds) {
    CountedPaints window;
    window.resize(60, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(20);
    panel::PaintHold hold(window, 300ms);

    hold.Hold();
    const int before = window.paints;
    window.update();
    window.repaint(); // a pressed button's own repaint
    QTest::qWait(20);
    EXPECT_EQ(window.paints, before);
    EXPECT_TRUE(hold.Holding());

    ASSERT_TRUE(QTest::qWaitFor([&] { return window.paints > before; }, 3000));
    EXPECT_FALSE(hold.Holding());
    EXPECT_TRUE(window.updatesEnabled());
}

TEST(PaintHold, PaintingHeldBySomeoneElseStaysHeld) {
    QWidget window;
    window.setUpdatesEnabled(false);
    panel::PaintHold hold(window, 10ms);
    hold.Hold();
    QTest::qWait(50);
    EXPECT_FALSE(window.updatesEnabled());
}

} // namespace
