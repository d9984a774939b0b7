#pragma once

// Text on a Wayland desktop, over a WaylandTypist: a virtual keyboard
// (VirtualKeyboard), an input method (InputMethod), or any other class of
// that shape.
//
// Wayland tells a client nothing about other programs' windows, so the
// tracker has one window to report: "the focus holder", whatever receives
// the typed text, never the panel (its window takes no focus). It is in the
// foreground while the typist has a target (always, for a keyboard; while a
// text field is active, for an input method), and it holds its own focus.
// The typist types whole texts and keysyms at it.

#include "platform/descriptor_watch.h"
#include "platform/text_route.h"
#include "platform/wayland/wayland_typist.h"

#include <functional>
#include <memory>
#include <string>

namespace lanmo::platform::wayland {

class WaylandTextRoute final : public TextRoute {
public:
    static constexpr WindowHandle kFocusHolder = 1;

    // nullptr when the compositor at `display` (empty: $WAYLAND_DISPLAY)
    // cannot be reached or offers no virtual keyboard.
    static std::unique_ptr<WaylandTextRoute> Open(const std::string& display = {});
    // nullptr unless the compositor started this process as its input
    // method ($WAYLAND_SOCKET) and offers the input-method protocol.
    static std::unique_ptr<WaylandTextRoute> OpenInputMethod();
    explicit WaylandTextRoute(std::unique_ptr<WaylandTypist> connection);

    FocusTracker& Tracker() override { return tracker_; }
    Typist& Typing() override { return typist_; }

    // The event loop reads the compositor's connection from now on; `lost`
    // runs once, when the compositor has closed it.
    void WatchConnection(DescriptorWatch& watch, std::function<void()> lost) {
        connection_->WatchConnection(watch, std::move(lost));
    }

private:
    class FocusHolderTracker final : public FocusTracker {
    public:
        explicit FocusHolderTracker(WaylandTypist& connection) : connection_(connection) {}
        ForegroundWindow Foreground() override;
        WindowHandle FocusedControl(WindowHandle window, ThreadId) override;

    private:
        WaylandTypist& connection_;
    };

    class CompositorTypist final : public Typist {
    public:
        explicit CompositorTypist(WaylandTypist& connection) : connection_(connection) {}
        bool TypeText(WindowHandle destination, std::u32string_view text) override;
        void SendKeyEvent(NamedKey key, bool up) override;
        void PrepareText(std::u32string_view likely, Foreseen) override;

    private:
        WaylandTypist& connection_;
    };

    std::unique_ptr<WaylandTypist> connection_;
    FocusHolderTracker tracker_{*connection_};
    CompositorTypist typist_{*connection_};
};

} // namespace lanmo::platform::wayland
