// The other process of the single-instance tests, started by them:
//   win32_instance_peer ask NAME PANEL   finds the lock taken, asks the
//       running instance and waits for its reply naming window PANEL
//   win32_instance_peer lock NAME        only tries the lock
//   win32_instance_peer hold NAME EVENT  takes the lock, sets the named
//       event and waits to be ended
//   win32_instance_peer                  (started by the shell) sets the
//       event named by LANMO_PEER_EVENT
// The exit code says what happened (PeerResult).

#include "message_pump.h"
#include "peer_result.h"
#include "platform/instance_guard.h"
#include "platform/win32/win32_instance_transport.h"

#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

using namespace lanmo::platform;
using lanmo::platform::win32::MakeWin32InstanceTransport;
using lanmo::platform::win32::test::PeerResult;
using lanmo::platform::win32::test::PumpMessagesUntil;

namespace {

int Exit(PeerResult result) {
    return static_cast<int>(result);
}

int SetEventNamed(const char* name) {
    if (!name || !*name)
        return Exit(PeerResult::Usage);
    HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
    if (!event)
        return Exit(PeerResult::NoEvent);
    SetEvent(event);
    CloseHandle(event);
    return Exit(PeerResult::Done);
}

int Ask(const std::string& name, WindowHandle panel) {
    auto transport = MakeWin32InstanceTransport(name);
    if (!transport)
        return Exit(PeerResult::NoTransport);
    InstanceGuard guard(std::move(transport));
    if (guard.acquire())
        return Exit(PeerResult::LockFree);
    std::optional<WindowHandle> reply;
    guard.onReplyReceived = [&](WindowHandle window) { reply = window; };
    guard.askRunningToShow();
    if (!PumpMessagesUntil([&] { return reply.has_value(); }, 20000))
        return Exit(PeerResult::NoReply);
    return Exit(*reply == panel ? PeerResult::Done : PeerResult::OtherWindow);
}

int Lock(const std::string& name) {
    auto transport = MakeWin32InstanceTransport(name);
    if (!transport)
        return Exit(PeerResult::NoTransport);
    return Exit(transport->TryLock() ? PeerResult::Done : PeerResult::LockTaken);
}

int Hold(const std::string& name, const char* eventName) {
    auto transport = MakeWin32InstanceTransport(name);
    if (!transport)
        return Exit(PeerResult::NoTransport);
    if (!transport->TryLock())
        return Exit(PeerResult::LockTaken);
    if (SetEventNamed(eventName) != Exit(PeerResult::Done))
        return Exit(PeerResult::NoEvent);
    Sleep(INFINITE);
    return Exit(PeerResult::Done);
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (argc == 1)
        return SetEventNamed(std::getenv("LANMO_PEER_EVENT"));
    if (mode == "ask" && argc == 4)
        return Ask(argv[2], static_cast<WindowHandle>(std::strtoull(argv[3], nullptr, 10)));
    if (mode == "lock" && argc == 3)
        return Lock(argv[2]);
    if (mode == "hold" && argc == 4)
        return Hold(argv[2], argv[3]);
    return Exit(PeerResult::Usage);
}
