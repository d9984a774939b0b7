// The single-instance guard over the Win32 transport, between this process
// and win32_instance_peer started beside it: the lock is a real named
// mutex, the query a real broadcast, the reply a real posted message. Each
// test process uses a lock name of its own, so that no running panel (nor
// another test) takes part.

#include "peer_process.h"
#include "peer_result.h"
#include "platform/instance_guard.h"
#include "platform/win32/win32_instance_transport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace lanmo::platform::win32 {
namespace {

using test::PeerProcess;
using test::PeerResult;

std::string LockName() {
    return std::string(kInstanceName) + "-test-" + std::to_string(GetCurrentProcessId());
}

std::wstring Wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

int Code(PeerResult result) {
    return static_cast<int>(result);
}

// A plain hidden window standing for the panel.
class PanelStandIn {
public:
    PanelStandIn()
        : window_(CreateWindowExW(0, L"STATIC", L"panel", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr)) {}
    ~PanelStandIn() { DestroyWindow(window_); }
    PanelStandIn(const PanelStandIn&) = delete;
    PanelStandIn& operator=(const PanelStandIn&) = delete;
    WindowHandle Handle() const { return reinterpret_cast<WindowHandle>(window_); }

private:
    HWND window_;
};

TEST(Win32InstanceGuard, SecondProcessAsksTheRunningOneWhichAnswersWithItsPanel) {
    auto transport = MakeWin32InstanceTransport(LockName());
    ASSERT_NE(transport, nullptr);
    InstanceGuard guard(std::move(transport));
    ASSERT_TRUE(guard.acquire());
    EXPECT_EQ(guard.fd(), -1);
    PanelStandIn panel;
    ASSERT_NE(panel.Handle(), 0u);
    int shows = 0;
    guard.onShowRequested = [&] { ++shows; };
    guard.panelWindow = [&] { return panel.Handle(); };

    // The peer exits 0 only when a reply naming the panel reached its own
    // window, the one its query named; this process answers inside Wait's
    // message loop.
    PeerProcess peer(L"ask " + Wide(LockName()) + L" " + std::to_wstring(panel.Handle()));
    ASSERT_TRUE(peer.Started()) << "CreateProcessW: error " << peer.Error();
    EXPECT_EQ(peer.Wait(), Code(PeerResult::Done));
    EXPECT_EQ(shows, 1);
}

TEST(Win32InstanceGuard, LockIsTakenWhileHeldAndFreeOnceReleased) {
    const std::string name = LockName();
    {
        auto first = MakeWin32InstanceTransport(name);
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(first->TryLock());
        auto again = MakeWin32InstanceTransport(name);
        ASSERT_NE(again, nullptr);
        EXPECT_FALSE(again->TryLock());
        PeerProcess peer(L"lock " + Wide(name));
        ASSERT_TRUE(peer.Started()) << "CreateProcessW: error " << peer.Error();
        EXPECT_EQ(peer.Wait(), Code(PeerResult::LockTaken));
    }
    PeerProcess peer(L"lock " + Wide(name));
    ASSERT_TRUE(peer.Started()) << "CreateProcessW: error " << peer.Error();
    EXPECT_EQ(peer.Wait(), Code(PeerResult::Done)) << "the next start must be first again";
}

TEST(Win32InstanceGuard, KilledHolderLeavesNoStaleLock) {
    const std::string name = LockName();
    const std::string readyName = name + "-ready";
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
    ASSERT_NE(ready, nullptr);
    PeerProcess holder(L"hold " + Wide(name) + L" " + Wide(readyName));
    ASSERT_TRUE(holder.Started()) << "CreateProcessW: error " << holder.Error();
    const DWORD waited = WaitForSingleObject(ready, 30000);
    CloseHandle(ready);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the holder did not take the lock";
    {
        auto later = MakeWin32InstanceTransport(name);
        ASSERT_NE(later, nullptr);
        EXPECT_FALSE(later->TryLock());
    }
    holder.Kill();
    auto next = MakeWin32InstanceTransport(name);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->TryLock());
}

// Messages reach the guard through the hidden window's procedure, which
// swallows every one of them (result 0); a wParam wider than the
// protocol's 32 bits is not taken for a code.
TEST(Win32InstanceGuard, WindowProcedureHandsOnlyProtocolCodesToTheGuard) {
    auto transport = MakeWin32InstanceTransport(LockName());
    ASSERT_NE(transport, nullptr);
    const HWND own = reinterpret_cast<HWND>(transport->OwnWindow());
    InstanceGuard guard(std::move(transport));
    PanelStandIn asker;
    int shows = 0;
    guard.onShowRequested = [&] { ++shows; };
    const UINT message = RegisterWindowMessageW(Wide(LockName()).c_str());
    const auto asking = static_cast<LPARAM>(asker.Handle());
    for (const WPARAM code : {WPARAM{0}, WPARAM{3}, (WPARAM{1} << 32) | 1, WPARAM{1}})
        EXPECT_EQ(SendMessageW(own, message, code, asking), 0) << code;
    EXPECT_EQ(shows, 1);
    // The reply to the query was posted to the asker's window at once.
    MSG reply{};
    ASSERT_TRUE(
        PeekMessageW(&reply, reinterpret_cast<HWND>(asker.Handle()), message, message, PM_REMOVE));
    EXPECT_EQ(reply.wParam, kInstanceReply);
    EXPECT_FALSE(PeekMessageW(&reply, nullptr, message, message, PM_REMOVE)) << "one reply only";
}

} // namespace
} // namespace lanmo::platform::win32
