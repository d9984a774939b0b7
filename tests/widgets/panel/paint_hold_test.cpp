// After a click types, the panel's painting waits a moment, then comes back
// with everything that changed.

#include "panel/paint_hold.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace lanmo;
using namespace std::chrono_literals;

namespace {

class CountedPaints : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// A window with one child, as the panel's grids sit in it.
struct Window {
    Window() {
        top.resize(80, 60);
        child.setGeometry(10, 10, 30, 20);
        top.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
        QTest::qWait(20);
    }
    CountedPaints top;
    CountedPaints child{&top};
};

TEST(PaintHold, WhatChangedMeanwhileIsPaintedWhenItEnds) {
    Window w;
    panel::PaintHold hold(w.top, 300ms);

    hold.Hold();
    const int before = w.child.paints;
    w.child.update();
    w.child.repaint(); // a pressed button's own repaint
    QTest::qWait(20);
    EXPECT_EQ(w.child.paints, before);
    EXPECT_TRUE(hold.Holding());

    ASSERT_TRUE(QTest::qWaitFor([&] { return w.child.paints > before; }, 3000));
    EXPECT_FALSE(hold.Holding());
    EXPECT_TRUE(w.top.updatesEnabled());
}

// The click's own change (the released cell) asks for a pass before the
// hold; that pass comes round inside the hold, and the refill's changes
// follow. All of it must reach the screen, and later changes too.
TEST(PaintHold, APassAskedForBeforeTheHoldIsNotLost) {
    Window w;
    panel::PaintHold hold(w.top, 100ms);

    w.child.update();
    hold.Hold();
    QTest::qWait(20); // the pass asked for above comes round, held
    w.child.update();
    const int before = w.child.paints;
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.child.paints > before; }, 3000))
        << "the changes made around the hold were never painted";

    QTest::qWait(20);
    const int after = w.child.paints;
    w.child.update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.child.paints > after; }, 3000))
        << "a change after the hold was never painted";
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
