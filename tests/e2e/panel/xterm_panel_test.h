#pragma once

// A test of the real panel typing into xterm, which holds the focus.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>

#include "panel_session.h"
#include "targets.h"
#include "x_session.h"

#include <memory>
#include <string>

namespace lanmo::e2e {

class XtermPanelTest : public ::testing::Test {
public:
    void SetUp() override {
        BeforeStart();
        target_ = std::make_unique<XtermTarget>(p_.session, true);
        ASSERT_NE(p_.Start(), 0u) << "the panel did not appear";
        p_.session.Activate(target_->Client());
        ASSERT_TRUE(WaitFor([&] { return p_.session.FocusClient() == target_->Client(); }));
    }

    // Waits until xterm holds exactly this text, and still the focus.
    void ExpectTyped(const std::string& expected) {
        EXPECT_TRUE(WaitFor([&] { return target_->Received() == expected; }, 30s))
            << "typed \"" << target_->Received() << "\", expected \"" << expected << "\"";
        EXPECT_EQ(p_.session.FocusClient(), target_->Client()) << "the target lost the focus";
    }

protected:
    // What the user had set before starting the panel.
    virtual void BeforeStart() {}

    PanelSession p_;
    std::unique_ptr<XtermTarget> target_;
};

} // namespace lanmo::e2e
