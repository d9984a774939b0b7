#pragma once

// The window-system operations on a Wayland desktop, over a virtual
// keyboard (VirtualKeyboard) or an input method (InputMethod).
//
// Wayland tells a client nothing about other programs' windows, so there is
// one window to speak of: "the focus holder", whatever receives the typed
// text, which is never the panel (its window takes no focus). It is the
// foreground window while the typist has a target (always, for a keyboard;
// while a text field is active, for an input method), owned by a thread
// that is not ours, and the focus once attached to it. Posted characters
// are typed as one text when the posts are delivered; keybd_event presses
// the virtual key's keysym.

#include "platform/wayland/wayland_typist.h"
#include "platform/window_system.h"

#include <memory>
#include <string>

namespace lanmo::platform::wayland {

class WaylandWindowSystem final : public WindowSystem {
public:
    static constexpr WindowHandle kFocusHolder = 1;
    static constexpr ThreadId kOwnThread = 1;
    static constexpr ThreadId kFocusHolderThread = 2;

    // nullptr when the compositor at `display` (empty: $WAYLAND_DISPLAY)
    // cannot be reached or offers no virtual keyboard.
    static std::unique_ptr<WaylandWindowSystem> Open(const std::string& display = {});
    // nullptr unless the compositor started this process as its input
    // method ($WAYLAND_SOCKET) and offers the input-method protocol.
    static std::unique_ptr<WaylandWindowSystem> OpenInputMethod();
    explicit WaylandWindowSystem(std::unique_ptr<WaylandTypist> typist);

    WindowHandle GetForegroundWindow() override { return typist_->HasTarget() ? kFocusHolder : 0; }
    ThreadId GetWindowThreadProcessId(WindowHandle window) override;
    bool AttachThreadInput(ThreadId attach, ThreadId attachTo, bool doAttach) override;
    WindowHandle GetFocus() override { return attached_ ? kFocusHolder : 0; }
    bool PostMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                      std::intptr_t lParam) override;
    std::uint32_t MapVirtualKeyW(std::uint32_t, std::uint32_t) override { return 0; }
    void keybd_event(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                     std::uintptr_t extraInfo) override;
    ThreadId GetCurrentThreadId() override { return kOwnThread; }
    bool DeliverPostedMessages() override;
    void PrepareText(std::u16string_view likely, Foreseen foreseen) override;

    // The event loop reads the compositor's connection from now on; `lost`
    // runs once, when the compositor has closed it.
    void WatchConnection(DescriptorWatch& watch, std::function<void()> lost) {
        typist_->WatchConnection(watch, std::move(lost));
    }

private:
    std::unique_ptr<WaylandTypist> typist_;
    bool attached_ = false;
    std::u16string pending_;
};

} // namespace lanmo::platform::wayland
