#include "platform/simulated/simulated_window_system.h"

#include "platform/key_symbols.h"
#include "platform/virtual_keys.h"

namespace lanmo::platform::simulated {

WindowHandle SimulatedWindowSystem::AddWindow(ThreadId owner) {
    const WindowHandle window = nextWindow_;
    nextWindow_ += 4;
    owners_[window] = owner;
    return window;
}

void SimulatedWindowSystem::RemoveWindow(WindowHandle window) {
    owners_.erase(window);
}

void SimulatedWindowSystem::ClearLogs() {
    posted_.clear();
    keyLog_.clear();
    deliveries_ = 0;
}

bool SimulatedWindowSystem::ThreadExists(ThreadId thread) const {
    for (const auto& [window, owner] : owners_)
        if (owner == thread)
            return true;
    return false;
}

WindowHandle SimulatedWindowSystem::GetForegroundWindow() {
    return owners_.contains(foreground_) ? foreground_ : 0;
}

ThreadId SimulatedWindowSystem::GetWindowThreadProcessId(WindowHandle window) {
    const auto found = owners_.find(window);
    return found == owners_.end() ? 0 : found->second;
}

bool SimulatedWindowSystem::AttachThreadInput(ThreadId attach, ThreadId attachTo, bool doAttach) {
    const std::pair key{attach, attachTo};
    if (!doAttach)
        return attached_.erase(key) > 0;
    if (attach == 0 || attachTo == 0 || attach == attachTo || failingAttach_.contains(attachTo) ||
        !ThreadExists(attachTo))
        return false;
    attached_.insert(key);
    return true;
}

WindowHandle SimulatedWindowSystem::GetFocus() {
    // Attached, the calling thread sees the input state it shares.
    ThreadId state = currentThread_;
    for (const auto& [from, to] : attached_)
        if (from == currentThread_)
            state = to;
    const auto found = focus_.find(state);
    if (found == focus_.end() || GetWindowThreadProcessId(found->second) != state)
        return 0;
    return found->second;
}

bool SimulatedWindowSystem::PostMessageW(WindowHandle window, std::uint32_t message,
                                         std::uintptr_t wParam, std::intptr_t lParam) {
    if (!owners_.contains(window))
        return false;
    posted_.push_back({window, message, wParam, lParam});
    return true;
}

std::uint32_t SimulatedWindowSystem::MapVirtualKeyW(std::uint32_t code, std::uint32_t mapType) {
    if (mapType != user32::kMapVkToVsc)
        return 0;
    switch (code) { // set 1 scan codes of a PC keyboard
    case kVkBack:
        return 0x0E;
    case kVkReturn:
        return 0x1C;
    case kVkSpace:
        return 0x39;
    default:
        return 0;
    }
}

void SimulatedWindowSystem::keybd_event(std::uint8_t virtualKey, std::uint8_t scanCode,
                                        std::uint32_t flags, std::uintptr_t extraInfo) {
    keyLog_.push_back({virtualKey, scanCode, flags, extraInfo});
}

bool SimulatedWindowSystem::RecordingTypist::TypeText(WindowHandle destination,
                                                      std::u32string_view text) {
    ++windows_.deliveries_;
    return typist_.TypeText(destination, text);
}

void SimulatedWindowSystem::RecordingTypist::PrepareText(std::u32string_view likely,
                                                         Foreseen foreseen) {
    windows_.prepared_.push_back(Utf16Units(likely));
    windows_.foreseen_.push_back(foreseen);
}

} // namespace lanmo::platform::simulated
