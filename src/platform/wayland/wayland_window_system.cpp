#include "platform/wayland/wayland_window_system.h"

#include "platform/key_symbols.h"
#include "platform/wayland/input_method.h"
#include "platform/wayland/virtual_keyboard.h"

namespace lanmo::platform::wayland {

std::unique_ptr<WaylandWindowSystem> WaylandWindowSystem::Open(const std::string& display) {
    auto keyboard = VirtualKeyboard::Connect(display);
    return keyboard ? std::make_unique<WaylandWindowSystem>(std::move(keyboard)) : nullptr;
}

std::unique_ptr<WaylandWindowSystem> WaylandWindowSystem::OpenInputMethod() {
    auto method = InputMethod::Connect();
    return method ? std::make_unique<WaylandWindowSystem>(std::move(method)) : nullptr;
}

WaylandWindowSystem::WaylandWindowSystem(std::unique_ptr<WaylandTypist> typist)
    : typist_(std::move(typist)) {}

ThreadId WaylandWindowSystem::GetWindowThreadProcessId(WindowHandle window) {
    return window == kFocusHolder ? kFocusHolderThread : 0;
}

bool WaylandWindowSystem::AttachThreadInput(ThreadId attach, ThreadId attachTo, bool doAttach) {
    if (attach != kOwnThread || attachTo != kFocusHolderThread)
        return false;
    attached_ = doAttach;
    return true;
}

bool WaylandWindowSystem::PostMessageW(WindowHandle window, std::uint32_t message,
                                       std::uintptr_t wParam, std::intptr_t) {
    if (window != kFocusHolder || message != kWmChar)
        return false;
    pending_ += static_cast<char16_t>(wParam);
    return true;
}

bool WaylandWindowSystem::DeliverPostedMessages() {
    const std::u32string text = JoinSurrogates(pending_);
    pending_.clear();
    return text.empty() || typist_->Type(text);
}

// Every candidate on show is bound ahead already: the virtual keyboard has a
// keymap of its own with some 250 keys, so what the pointer rests on adds none.
void WaylandWindowSystem::PrepareText(std::u16string_view likely, Foreseen) {
    typist_->BindAhead(JoinSurrogates(likely));
}

void WaylandWindowSystem::keybd_event(std::uint8_t virtualKey, std::uint8_t, std::uint32_t flags,
                                      std::uintptr_t) {
    typist_->PressKey(KeysymForVirtualKey(virtualKey), (flags & kKeyEventKeyUp) == 0);
}

} // namespace lanmo::platform::wayland
