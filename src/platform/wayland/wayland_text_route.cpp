#include "platform/wayland/wayland_text_route.h"

#include "platform/key_symbols.h"
#include "platform/wayland/input_method.h"
#include "platform/wayland/virtual_keyboard.h"

namespace lanmo::platform::wayland {

std::unique_ptr<WaylandTextRoute> WaylandTextRoute::Open(const std::string& display) {
    auto keyboard = VirtualKeyboard::Connect(display);
    return keyboard ? std::make_unique<WaylandTextRoute>(std::move(keyboard)) : nullptr;
}

std::unique_ptr<WaylandTextRoute> WaylandTextRoute::OpenInputMethod() {
    auto method = InputMethod::Connect();
    return method ? std::make_unique<WaylandTextRoute>(std::move(method)) : nullptr;
}

WaylandTextRoute::WaylandTextRoute(std::unique_ptr<WaylandTypist> connection)
    : connection_(std::move(connection)) {}

ForegroundWindow WaylandTextRoute::FocusHolderTracker::Foreground() {
    if (!connection_.HasTarget())
        return {};
    return {kFocusHolder, 0, false};
}

WindowHandle WaylandTextRoute::FocusHolderTracker::FocusedControl(WindowHandle window, ThreadId) {
    return window == kFocusHolder ? kFocusHolder : 0;
}

// The compositor delivers to whatever holds its focus, which is the only
// destination this route reports.
bool WaylandTextRoute::CompositorTypist::TypeText(WindowHandle, std::u32string_view text) {
    return text.empty() || connection_.Type(text);
}

void WaylandTextRoute::CompositorTypist::SendKeyEvent(NamedKey key, bool up) {
    connection_.PressKey(KeysymFor(key), !up);
}

// Every candidate on show is bound ahead already: the virtual keyboard has a
// keymap of its own with some 250 keys, so what the pointer rests on adds none.
void WaylandTextRoute::CompositorTypist::PrepareText(std::u32string_view likely, Foreseen) {
    connection_.BindAhead(likely);
}

} // namespace lanmo::platform::wayland
