#pragma once

// An in-memory window system for tests of the text-output decisions:
// windows owned by threads, a foreground window, one focus per input state,
// input attachment that can be made to fail, a queue of posted messages and
// a log of injected key events. It follows the Windows rules the decision
// logic relies on; it is not a model of a whole desktop. As a text route it
// is the Windows route's own tracker and typist over these calls, with what
// the panel prepares and each delivery recorded.

#include "platform/text_route.h"
#include "platform/user32/message_typist.h"
#include "platform/user32/thread_focus_tracker.h"
#include "platform/user32/user32_calls.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lanmo::platform::simulated {

struct PostedMessage {
    WindowHandle window;
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    friend bool operator==(const PostedMessage&, const PostedMessage&) = default;
};

struct KeyEvent {
    std::uint8_t virtualKey;
    std::uint8_t scanCode;
    std::uint32_t flags;
    std::uintptr_t extraInfo;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

class SimulatedWindowSystem final : public user32::User32Calls, public TextRoute {
public:
    // The calling thread of every operation; windows and focus belong to threads.
    explicit SimulatedWindowSystem(ThreadId currentThread) : currentThread_(currentThread) {}

    FocusTracker& Tracker() override { return tracker_; }
    Typist& Typing() override { return typist_; }

    WindowHandle AddWindow(ThreadId owner);
    void RemoveWindow(WindowHandle window);
    void SetForeground(WindowHandle window) { foreground_ = window; }
    // The focus in the input state of the window's owner thread.
    void SetFocus(ThreadId thread, WindowHandle window) { focus_[thread] = window; }
    void FailAttachTo(ThreadId thread) { failingAttach_.insert(thread); }

    const std::vector<PostedMessage>& Posted() const { return posted_; }
    const std::vector<KeyEvent>& KeyLog() const { return keyLog_; }
    // Texts announced as likely to be typed, in order.
    const std::vector<std::u16string>& Prepared() const { return prepared_; }
    const std::vector<Foreseen>& PreparedAs() const { return foreseen_; }
    int DeliveryCount() const { return deliveries_; }
    // Pairs still attached; the logic must always detach before returning.
    const std::set<std::pair<ThreadId, ThreadId>>& Attached() const { return attached_; }
    void ClearLogs();

    WindowHandle GetForegroundWindow() override;
    ThreadId GetWindowThreadProcessId(WindowHandle window) override;
    bool AttachThreadInput(ThreadId attach, ThreadId attachTo, bool doAttach) override;
    WindowHandle GetFocus() override;
    bool PostMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                      std::intptr_t lParam) override;
    std::uint32_t MapVirtualKeyW(std::uint32_t code, std::uint32_t mapType) override;
    void keybd_event(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                     std::uintptr_t extraInfo) override;
    ThreadId GetCurrentThreadId() override { return currentThread_; }

private:
    // The Windows typist, recording what passes through it.
    class RecordingTypist final : public Typist {
    public:
        explicit RecordingTypist(SimulatedWindowSystem& windows)
            : windows_(windows), typist_(windows) {}
        bool TypeText(WindowHandle destination, std::u32string_view text) override;
        void SendKeyEvent(NamedKey key, bool up) override { typist_.SendKeyEvent(key, up); }
        void PrepareText(std::u32string_view likely, Foreseen foreseen) override;

    private:
        SimulatedWindowSystem& windows_;
        user32::MessageTypist typist_;
    };

    bool ThreadExists(ThreadId thread) const;

    ThreadId currentThread_;
    WindowHandle nextWindow_ = 0x1000;
    std::map<WindowHandle, ThreadId> owners_;
    WindowHandle foreground_ = 0;
    std::map<ThreadId, WindowHandle> focus_;
    std::set<ThreadId> failingAttach_;
    std::set<std::pair<ThreadId, ThreadId>> attached_;
    std::vector<PostedMessage> posted_;
    std::vector<KeyEvent> keyLog_;
    std::vector<std::u16string> prepared_;
    std::vector<Foreseen> foreseen_;
    int deliveries_ = 0;
    user32::ThreadFocusTracker tracker_{*this};
    RecordingTypist typist_{*this};
};

} // namespace lanmo::platform::simulated
