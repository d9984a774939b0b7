#pragma once

// Single-instance coordination: one panel per session. The first start takes
// a lock that the desktop releases by itself when the process ends (so a
// crash leaves nothing stale); a later start asks the running instance to
// show its panel and exits. The protocol is the same on every backend:
// messages named by the instance name, code 1 asks, code 2 answers, code 3
// asks the running panel to end: an installer, before it replaces the
// program's files, or an IBus engine starting (ibus-daemon's input source is
// nothing without it), which then takes the lock.
//
//   InstanceGuard guard(MakeX11InstanceTransport());
//   if (!guard.acquire()) { guard.askRunningToShow(); return 0; }
//   guard.onShowRequested = [&] { ShowPanelTopmost(); };
//   guard.Watch(eventLoopWatch); // messages handled as they arrive
//
// A transport with a descriptor is read through the watch; one that
// receives in the thread's message loop (Win32) has none, and there the
// guard dispatches by itself while the loop runs.

#include "platform/descriptor_watch.h"
#include "platform/window_handle.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lanmo::platform {

inline constexpr char kInstanceName[] = "PlmRo_eK.tOVA!";
inline constexpr std::uint32_t kInstanceQuery = 1;
inline constexpr std::uint32_t kInstanceReply = 2;
inline constexpr std::uint32_t kInstanceQuit = 3;

struct InstanceMessage {
    std::uint32_t code;  // wParam
    WindowHandle window; // lParam
};

// The desktop's primitives for the guard.
class InstanceTransport {
public:
    virtual ~InstanceTransport() = default;
    // Atomically takes the session-wide lock; true when this process holds it.
    virtual bool TryLock() = 0;
    // The window by which this process sends and receives instance messages.
    virtual WindowHandle OwnWindow() const = 0;
    // Sends to the process holding the lock; nothing when none holds it.
    virtual void SendToRunning(InstanceMessage message) = 0;
    virtual void PostTo(WindowHandle window, InstanceMessage message) = 0;
    // Readable when messages may be waiting; -1 when there is nothing to watch.
    virtual int Fd() const = 0;
    virtual std::vector<InstanceMessage> Receive() = 0;
    // A transport that receives inside the thread's message loop calls the
    // handler when Receive() has something; one with an Fd() never does.
    virtual void SetMessagesWaitingHandler(std::function<void()> /*handler*/) {}
};

class InstanceGuard {
public:
    // Without a transport (no desktop reachable) this runs as a first instance.
    explicit InstanceGuard(std::unique_ptr<InstanceTransport> transport);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // True for the first instance; a failing lock counts as finding no other.
    bool acquire();
    void askRunningToShow();
    // Asks the running instance to make way and takes the lock once it has
    // let go; false if it still holds it after `wait`. Needs a transport
    // whose TryLock looks afresh each time, as X11's does (Win32's answers
    // once; Windows has no IBus engine).
    bool TakeOver(std::chrono::milliseconds wait);

    int fd() const;
    void dispatch();
    // Handles messages as they arrive from now on, and those already waiting.
    void Watch(DescriptorWatch& watch);
    // The handler of one instance message; always 0, as any other code is
    // swallowed.
    std::uint32_t HandleInstanceMessage(InstanceMessage message);

    // Show the panel topmost without activating it (and restore it if minimised).
    std::function<void()> onShowRequested;
    // The panel's window for the reply; 0 while it is not built yet.
    std::function<WindowHandle()> panelWindow;
    // A reply to our own query arrived: bring that window forward and quit.
    std::function<void(WindowHandle)> onReplyReceived;
    // Asked to end, as the menu's 退出 does.
    std::function<void()> onQuitRequested;

private:
    std::unique_ptr<InstanceTransport> transport_;
    std::unique_ptr<DescriptorWatch::Watching> watching_; // ends before the transport
    bool queried_ = false;
};

} // namespace lanmo::platform
