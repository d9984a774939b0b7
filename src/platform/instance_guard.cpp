#include "platform/instance_guard.h"

#include <thread>

namespace lanmo::platform {

InstanceGuard::InstanceGuard(std::unique_ptr<InstanceTransport> transport)
    : transport_(std::move(transport)) {
    // The transport dies with the guard, so the handler never outlives it.
    if (transport_)
        transport_->SetMessagesWaitingHandler([this] { dispatch(); });
}

InstanceGuard::~InstanceGuard() = default;

bool InstanceGuard::acquire() {
    return !transport_ || transport_->TryLock();
}

void InstanceGuard::askRunningToShow() {
    if (!transport_)
        return;
    queried_ = true;
    transport_->SendToRunning({kInstanceQuery, transport_->OwnWindow()});
}

bool InstanceGuard::TakeOver(std::chrono::milliseconds wait) {
    if (!transport_)
        return true;
    transport_->SendToRunning({kInstanceQuit, transport_->OwnWindow()});
    // The lock goes when the running instance's loop has ended; nothing
    // tells us, so look again now and then.
    constexpr std::chrono::milliseconds kLookAgain{20};
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (transport_->TryLock())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(kLookAgain);
    }
}

int InstanceGuard::fd() const {
    return transport_ ? transport_->Fd() : -1;
}

void InstanceGuard::dispatch() {
    if (!transport_)
        return;
    // Handling may read further messages off the connection (a reply is
    // sent synchronously), so drain until nothing is left.
    for (auto messages = transport_->Receive(); !messages.empty(); messages = transport_->Receive())
        for (const InstanceMessage& message : messages)
            HandleInstanceMessage(message);
}

void InstanceGuard::Watch(DescriptorWatch& watch) {
    if (fd() >= 0)
        watching_ = watch.Watch(fd(), [this] { dispatch(); });
    dispatch();
}

std::uint32_t InstanceGuard::HandleInstanceMessage(InstanceMessage message) {
    const WindowHandle own = transport_ ? transport_->OwnWindow() : 0;
    switch (message.code) {
    case kInstanceQuery:
        if (message.window == own) // never answer our own query
            break;
        if (onShowRequested)
            onShowRequested();
        if (transport_ && message.window)
            transport_->PostTo(message.window,
                               {kInstanceReply, panelWindow ? panelWindow() : WindowHandle{0}});
        break;
    case kInstanceReply:
        // Only an instance that asked acts on a reply: anyone on the desktop
        // can send this message, and a reply makes the receiver quit.
        if (queried_ && onReplyReceived)
            onReplyReceived(message.window);
        break;
    case kInstanceQuit:
        // Anyone who can send this could end the process anyway: the
        // desktop delivers it only within the user's own session.
        if (message.window != own && onQuitRequested)
            onQuitRequested();
        break;
    default:
        break;
    }
    return 0;
}

} // namespace lanmo::platform
