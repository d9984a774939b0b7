#include "platform/instance_guard.h"
#include "platform/simulated/manual_descriptor_watch.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace lanmo::platform {
namespace {

// Records what the guard sends; messages to deliver are queued by the test.
struct FakeTransport : InstanceTransport {
    bool lockFree = true;
    WindowHandle own = 0x500;
    std::vector<InstanceMessage> sentToRunning;
    std::vector<std::pair<WindowHandle, InstanceMessage>> posted;
    std::deque<InstanceMessage> incoming;

    bool TryLock() override { return std::exchange(lockFree, false); }
    WindowHandle OwnWindow() const override { return own; }
    void SendToRunning(InstanceMessage message) override { sentToRunning.push_back(message); }
    void PostTo(WindowHandle window, InstanceMessage message) override {
        posted.emplace_back(window, message);
    }
    int Fd() const override { return 7; }
    std::vector<InstanceMessage> Receive() override {
        std::vector<InstanceMessage> out(incoming.begin(), incoming.end());
        incoming.clear();
        return out;
    }
};

struct GuardFixture : testing::Test {
    FakeTransport* transport = new FakeTransport;
    InstanceGuard guard{std::unique_ptr<InstanceTransport>(transport)};
    int shows = 0;
    int quits = 0;
    std::vector<WindowHandle> replies;

    GuardFixture() {
        guard.onShowRequested = [this] { ++shows; };
        guard.onQuitRequested = [this] { ++quits; };
        guard.panelWindow = [] { return WindowHandle{0x900}; };
        guard.onReplyReceived = [this](WindowHandle w) { replies.push_back(w); };
    }
};

TEST_F(GuardFixture, SecondStartQueriesTheRunningInstanceWithItsOwnWindow) {
    transport->lockFree = false;
    EXPECT_FALSE(guard.acquire());
    guard.askRunningToShow();
    ASSERT_EQ(transport->sentToRunning.size(), 1u);
    EXPECT_EQ(transport->sentToRunning[0].code, kInstanceQuery);
    EXPECT_EQ(transport->sentToRunning[0].window, transport->own);
}

TEST_F(GuardFixture, QueryShowsThePanelAndRepliesWithIt) {
    ASSERT_TRUE(guard.acquire());
    transport->incoming = {{kInstanceQuery, 0x777}};
    guard.dispatch();
    EXPECT_EQ(shows, 1);
    ASSERT_EQ(transport->posted.size(), 1u);
    EXPECT_EQ(transport->posted[0].first, WindowHandle{0x777});
    EXPECT_EQ(transport->posted[0].second.code, kInstanceReply);
    EXPECT_EQ(transport->posted[0].second.window, WindowHandle{0x900});
}

TEST_F(GuardFixture, QueryWhilePanelIsNotBuiltRepliesWithNone) {
    guard.panelWindow = nullptr;
    guard.onShowRequested = nullptr;
    EXPECT_EQ(guard.HandleInstanceMessage({kInstanceQuery, 0x777}), 0u);
    ASSERT_EQ(transport->posted.size(), 1u);
    EXPECT_EQ(transport->posted[0].second.window, WindowHandle{0});
}

TEST_F(GuardFixture, OwnQueryIsNeverAnswered) {
    EXPECT_EQ(guard.HandleInstanceMessage({kInstanceQuery, transport->own}), 0u);
    EXPECT_EQ(shows, 0);
    EXPECT_TRUE(transport->posted.empty());
}

TEST_F(GuardFixture, OtherCodesAreSwallowed) {
    for (std::uint32_t code : {0u, 4u, 0xFFFFFFFFu})
        EXPECT_EQ(guard.HandleInstanceMessage({code, 0x777}), 0u);
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(transport->posted.empty());
    EXPECT_TRUE(replies.empty());
}

// An installer asks from no window of its own and waits for the lock to go.
TEST_F(GuardFixture, QuitRequestEndsThePanelWithoutAReply) {
    ASSERT_TRUE(guard.acquire());
    transport->incoming = {{kInstanceQuit, 0}};
    guard.dispatch();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(shows, 0);
    EXPECT_TRUE(transport->posted.empty());
    EXPECT_TRUE(replies.empty());
}

TEST_F(GuardFixture, QuitRequestBeforeThePanelIsBuiltIsIgnored) {
    guard.onQuitRequested = nullptr;
    EXPECT_EQ(guard.HandleInstanceMessage({kInstanceQuit, 0}), 0u);
    EXPECT_TRUE(transport->posted.empty());
}

TEST_F(GuardFixture, ReplyActsOnlyAfterOwnQuery) {
    EXPECT_EQ(guard.HandleInstanceMessage({kInstanceReply, 0x900}), 0u);
    EXPECT_TRUE(replies.empty()) << "an unasked reply must not make the running panel quit";
    guard.askRunningToShow();
    guard.HandleInstanceMessage({kInstanceReply, 0x900});
    EXPECT_EQ(replies, std::vector<WindowHandle>{0x900});
}

TEST_F(GuardFixture, HandOverAskedByAnotherInstanceQuitsWithoutShowingOrReplying) {
    ASSERT_TRUE(guard.acquire());
    transport->incoming = {{kInstanceQuit, 0x777}};
    guard.dispatch();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(shows, 0);
    EXPECT_TRUE(transport->posted.empty());
    guard.HandleInstanceMessage({kInstanceQuit, transport->own});
    EXPECT_EQ(quits, 1) << "our own hand-over request made us quit";
}

// The running instance lets go of the lock after some looks.
struct LettingGoTransport : FakeTransport {
    int looksWhileHeld;
    explicit LettingGoTransport(int looks) : looksWhileHeld(looks) {}
    bool TryLock() override { return looksWhileHeld-- <= 0; }
};

TEST(InstanceGuard, TakeOverAsksTheRunningToMakeWayAndTakesTheLockOnceFree) {
    for (const int looks : {0, 1, 5}) {
        auto owned = std::make_unique<LettingGoTransport>(looks);
        LettingGoTransport* transport = owned.get();
        InstanceGuard guard(std::move(owned));
        EXPECT_TRUE(guard.TakeOver(std::chrono::seconds(10))) << looks << " looks";
        ASSERT_EQ(transport->sentToRunning.size(), 1u);
        EXPECT_EQ(transport->sentToRunning[0].code, kInstanceQuit);
        EXPECT_EQ(transport->sentToRunning[0].window, transport->own);
        EXPECT_EQ(transport->looksWhileHeld, -1) << "looked on after taking the lock";
    }
}

TEST(InstanceGuard, TakeOverGivesUpWhenTheRunningHoldsOn) {
    auto owned = std::make_unique<LettingGoTransport>(1'000'000);
    LettingGoTransport* transport = owned.get();
    InstanceGuard guard(std::move(owned));
    EXPECT_FALSE(guard.TakeOver(std::chrono::milliseconds(60)));
    EXPECT_EQ(transport->sentToRunning.size(), 1u) << "asked more than once";
    EXPECT_LT(transport->looksWhileHeld, 1'000'000 - 1) << "looked only once";
}

// Receives in the message loop: no fd, and it says when something waits.
struct MessageLoopTransport : FakeTransport {
    std::function<void()> messagesWaiting;
    int Fd() const override { return -1; }
    void SetMessagesWaitingHandler(std::function<void()> handler) override {
        messagesWaiting = std::move(handler);
    }
    void Deliver(InstanceMessage message) {
        incoming.push_back(message);
        if (messagesWaiting)
            messagesWaiting();
    }
};

TEST(InstanceGuard, TransportOfTheMessageLoopIsDispatchedWithoutAWatch) {
    auto owned = std::make_unique<MessageLoopTransport>();
    MessageLoopTransport* transport = owned.get();
    InstanceGuard guard(std::move(owned));
    int shows = 0;
    guard.onShowRequested = [&] { ++shows; };
    guard.panelWindow = [] { return WindowHandle{0x900}; };
    ASSERT_TRUE(guard.acquire());
    EXPECT_EQ(guard.fd(), -1);
    transport->Deliver({kInstanceQuery, 0x777});
    EXPECT_EQ(shows, 1);
    ASSERT_EQ(transport->posted.size(), 1u);
    EXPECT_EQ(transport->posted[0].first, WindowHandle{0x777});
    EXPECT_EQ(transport->posted[0].second.code, kInstanceReply);
    EXPECT_TRUE(transport->incoming.empty());
}

using FakeWatch = lanmo::platform::simulated::ManualDescriptorWatch;

TEST(InstanceGuard, WatchedDescriptorIsReadAsMessagesArriveUntilTheGuardEnds) {
    FakeWatch watch;
    auto owned = std::make_unique<FakeTransport>();
    FakeTransport* transport = owned.get();
    auto guard = std::make_unique<InstanceGuard>(std::move(owned));
    int shows = 0;
    guard->onShowRequested = [&] { ++shows; };
    ASSERT_TRUE(guard->acquire());
    transport->incoming = {{kInstanceQuery, 0x777}}; // came before the watch
    guard->Watch(watch);
    EXPECT_EQ(shows, 1);
    ASSERT_EQ(watch.entries.size(), 1u);
    EXPECT_EQ(watch.entries[0]->fd, 7);
    transport->incoming = {{kInstanceQuery, 0x778}};
    watch.entries[0]->readable();
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(transport->posted.size(), 2u);
    guard.reset();
    EXPECT_TRUE(watch.entries[0]->ended);
}

TEST(InstanceGuard, TransportOfTheMessageLoopNeedsNoDescriptorWatched) {
    FakeWatch watch;
    auto owned = std::make_unique<MessageLoopTransport>();
    MessageLoopTransport* transport = owned.get();
    InstanceGuard guard(std::move(owned));
    int shows = 0;
    guard.onShowRequested = [&] { ++shows; };
    guard.Watch(watch);
    EXPECT_TRUE(watch.entries.empty());
    transport->Deliver({kInstanceQuery, 0x777});
    EXPECT_EQ(shows, 1);
}

TEST(InstanceGuard, WithoutTransportRunsAsFirstInstance) {
    InstanceGuard guard(nullptr);
    EXPECT_TRUE(guard.acquire());
    EXPECT_EQ(guard.fd(), -1);
    guard.askRunningToShow();
    EXPECT_TRUE(guard.TakeOver(std::chrono::milliseconds(0)));
    guard.dispatch();
}

} // namespace
} // namespace lanmo::platform
