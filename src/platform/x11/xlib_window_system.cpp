#include "platform/x11/xlib_window_system.h"

#include "platform/key_symbols.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <unistd.h>
#include <utility>

namespace lanmo::platform::x11 {

std::unique_ptr<X11WindowSystem> X11WindowSystem::Open(const X11Options& options) {
    DisplayPtr display = OpenDisplay(options.displayName);
    if (!display)
        return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display.get(), &eventBase, &errorBase, &major, &minor))
        return nullptr;
    return std::make_unique<XlibWindowSystem>(std::move(display), options);
}

XlibWindowSystem::XlibWindowSystem(DisplayPtr display, const X11Options& options)
    : display_(std::move(display)), atoms_(display_.get()),
      typer_(std::make_unique<KeyboardTyper>(display_.get(), options.maxSpareKeycodes)),
      javaTypist_(std::make_unique<JavaTypist>(display_.get(), *typer_)),
      focusReader_(display_.get(), atoms_) {
    if (options.restoreKeymapOnSigterm)
        sigtermRestore_ = std::make_unique<SigtermKeymapRestore>(
            options.displayName, typer_->BoundSpares(), typer_->RepeatSwitchedOff());
}

XlibWindowSystem::~XlibWindowSystem() {
    javaTypist_.reset(); // its clipboard copy goes to a clipboard manager first
    typer_.reset();      // restores the spare keycodes while the handler still guards them
    sigtermRestore_.reset();
}

void XlibWindowSystem::SetOwnWindows(std::vector<unsigned long> windows) {
    ownWindows_ = std::move(windows);
}

void XlibWindowSystem::SetNotTypedNotice(std::function<void(NotTyped)> notice) {
    notTyped_ = std::move(notice);
}

void XlibWindowSystem::Tell(NotTyped why) {
    if (notTyped_ && told_.insert(why).second)
        notTyped_(why);
}

void XlibWindowSystem::KeepSigtermRestoreCurrent() {
    if (!sigtermRestore_)
        return;
    sigtermRestore_->Update(typer_->BoundSpares(), typer_->RepeatSwitchedOff());
    sigtermRestore_->Drain();
}

void XlibWindowSystem::SetFocusWatch(std::unique_ptr<FocusWatch> watch) {
    focusWatch_ = std::move(watch);
}

// The watch holds only once it confirmed snapshot_, and stops holding at any
// change: while it holds, snapshot_ is still right.
bool XlibWindowSystem::SnapshotWatched() const {
    return focusWatch_ && focusWatch_->Unchanged();
}

void XlibWindowSystem::TakeSnapshot() {
    if (!SnapshotWatched())
        snapshot_ = focusReader_.Read();
}

void XlibWindowSystem::WatchSnapshot() {
    if (focusWatch_ && !SnapshotWatched() && ForeignFocus())
        focusWatch_->Watch(snapshot_.focus, snapshot_.active);
}

std::vector<unsigned char> XlibWindowSystem::SpareKeycodes() const {
    return {typer_->SpareKeycodes().begin(), typer_->SpareKeycodes().end()};
}

XlibWindowSystem::WindowClass XlibWindowSystem::Classify(Window window) {
    const WindowFacts& facts = focusReader_.Facts(snapshot_, window);
    WindowClass result;
    result.exists = facts.exists;
    result.client = facts.client;
    result.own = std::any_of(facts.chain.begin(), facts.chain.end(), [this](Window w) {
        return std::find(ownWindows_.begin(), ownWindows_.end(), w) != ownWindows_.end();
    });
    if (!result.own && facts.exists)
        result.own = facts.clientPid == static_cast<unsigned long>(::getpid());
    return result;
}

ThreadId XlibWindowSystem::OwnerOf(Window window) {
    if (!window)
        return 0;
    const WindowClass info = Classify(window);
    if (!info.exists)
        return 0;
    if (info.own)
        return kOwnThread;
    const auto id = static_cast<ThreadId>(info.client);
    return id == 0 || id == kOwnThread ? ThreadId{2} : id;
}

WindowHandle XlibWindowSystem::GetForegroundWindow() {
    TakeSnapshot(); // a new send begins
    if (snapshot_.active)
        return *snapshot_.active;
    return snapshot_.focus ? Classify(snapshot_.focus).client : 0;
}

ThreadId XlibWindowSystem::GetWindowThreadProcessId(WindowHandle window) {
    return OwnerOf(static_cast<Window>(window));
}

bool XlibWindowSystem::AttachThreadInput(ThreadId attach, ThreadId attachTo, bool doAttach) {
    if (!doAttach) {
        const bool wasAttached = attachedTo_ != 0 && attachedTo_ == attachTo;
        if (wasAttached)
            attachedTo_ = 0;
        return wasAttached;
    }
    if (attach != kOwnThread || attachTo == 0 || attachTo == kOwnThread)
        return false;
    attachedTo_ = attachTo;
    return true;
}

WindowHandle XlibWindowSystem::GetFocus() {
    if (!attachedTo_)
        return 0; // our own input state: the panel never holds the focus
    const Window focus = snapshot_.focus;
    return focus && OwnerOf(focus) == attachedTo_ ? focus : 0;
}

bool XlibWindowSystem::PostMessageW(WindowHandle window, std::uint32_t message,
                                    std::uintptr_t wParam, std::intptr_t) {
    if (!window || message != kWmChar)
        return false;
    if (window != pendingWindow_)
        DeliverPostedMessages();
    pendingWindow_ = window;
    pendingText_ += static_cast<char16_t>(wParam);
    return true;
}

bool XlibWindowSystem::DeliverPostedMessages() {
    const std::u32string text = JoinSurrogates(pendingText_);
    const Window destination = static_cast<Window>(pendingWindow_);
    pendingText_.clear();
    pendingWindow_ = 0;
    if (text.empty())
        return true;
    const Window focus = destination ? ForeignFocus() : 0;
    if (!focus)
        return false;
    const Window focusClient = Classify(focus).client;
    const bool inDestination = focusClient && focusClient == Classify(destination).client;
    const std::size_t notTypedBefore = typer_->NotTyped();
    bool whole = inDestination;
    if (inDestination && javaTypist_->Wants(focus, focusClient, text)) {
        if (!javaTypist_->Type(text, focus, focusClient)) {
            whole = false;
            Tell(NotTyped::JavaPasteFailed);
        }
    } else if (inDestination) {
        typer_->Type(text);
    }
    if (typer_->NotTyped() != notTypedBefore) {
        whole = false;
        Tell(NotTyped::NoFreeKeycode);
    }
    WatchSnapshot();
    KeepSigtermRestoreCurrent();
    return whole;
}

void XlibWindowSystem::PrepareText(std::u16string_view likely, Foreseen foreseen) {
    typer_->BindAhead(JoinSurrogates(likely), foreseen == Foreseen::PointedAt
                                                  ? KeyboardTyper::kKeptForPointedAt
                                                  : KeyboardTyper::kKeptForUnforeseen);
    KeepSigtermRestoreCurrent();
}

Window XlibWindowSystem::ForeignFocus() {
    const Window focus = snapshot_.focus;
    return focus && !Classify(focus).own ? focus : 0;
}

std::uint32_t XlibWindowSystem::MapVirtualKeyW(std::uint32_t code, std::uint32_t mapType) {
    if (mapType != kMapVkToVsc)
        return 0;
    const KeySym keysym = platform::KeysymForVirtualKey(code);
    const KeyCode keycode = keysym == NoSymbol ? 0 : typer_->LayoutKeycode(keysym);
    return keycode >= 8 ? keycode - 8u : 0u; // evdev keycodes are scan codes + 8
}

void XlibWindowSystem::keybd_event(std::uint8_t virtualKey, std::uint8_t, std::uint32_t flags,
                                   std::uintptr_t) {
    const KeySym keysym = platform::KeysymForVirtualKey(virtualKey);
    if (keysym == NoSymbol)
        return;
    if ((flags & kKeyEventKeyUp) == 0) {
        TakeSnapshot();
        if (ForeignFocus() && typer_->PressLayoutKey(keysym, true))
            pressedKeys_.insert(virtualKey);
        WatchSnapshot();
        KeepSigtermRestoreCurrent();
    } else if (pressedKeys_.erase(virtualKey) > 0) {
        typer_->PressLayoutKey(keysym, false); // never leave a key down
    }
}

} // namespace lanmo::platform::x11
