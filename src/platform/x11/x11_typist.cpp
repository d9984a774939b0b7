#include "platform/x11/x11_typist.h"

#include "platform/key_symbols.h"

#include <cstddef>

namespace lanmo::platform::x11 {

X11Typist::X11Typist(Display* display, X11FocusTracker& tracker, const X11Options& options)
    : tracker_(tracker), typer_(std::make_unique<KeyboardTyper>(display, options.maxSpareKeycodes)),
      javaTypist_(std::make_unique<JavaTypist>(display, *typer_)) {
    if (options.restoreKeymapOnSigterm)
        sigtermRestore_ = std::make_unique<SigtermKeymapRestore>(
            options.displayName, typer_->BoundSpares(), typer_->RepeatSwitchedOff());
}

X11Typist::~X11Typist() {
    javaTypist_.reset(); // its clipboard copy goes to a clipboard manager first
    typer_.reset();      // restores the spare keycodes while the handler still guards them
    sigtermRestore_.reset();
}

void X11Typist::Tell(NotTyped why) {
    if (notTyped_ && told_.insert(why).second)
        notTyped_(why);
}

void X11Typist::KeepSigtermRestoreCurrent() {
    if (!sigtermRestore_)
        return;
    sigtermRestore_->Update(typer_->BoundSpares(), typer_->RepeatSwitchedOff());
    sigtermRestore_->Drain();
}

std::vector<unsigned char> X11Typist::SpareKeycodes() const {
    return {typer_->SpareKeycodes().begin(), typer_->SpareKeycodes().end()};
}

// XTEST keys go to the focus: a destination that does not hold it gets
// nothing, as a post to a window that is gone would.
bool X11Typist::TypeText(WindowHandle destination, std::u32string_view text) {
    if (text.empty())
        return true;
    const Window focus = tracker_.ForeignFocus();
    if (!focus || focus != static_cast<Window>(destination))
        return false;
    const std::size_t notTypedBefore = typer_->NotTyped();
    bool whole = true;
    const Window client = tracker_.ClientOf(focus);
    if (javaTypist_->Wants(focus, client, text)) {
        if (!javaTypist_->Type(text, focus, client)) {
            whole = false;
            Tell(NotTyped::JavaPasteFailed);
        }
    } else {
        typer_->Type(text);
    }
    if (typer_->NotTyped() != notTypedBefore) {
        whole = false;
        Tell(NotTyped::NoFreeKeycode);
    }
    tracker_.WatchSnapshot();
    KeepSigtermRestoreCurrent();
    return whole;
}

void X11Typist::SendKeyEvent(NamedKey key, bool up) {
    const KeySym keysym = KeysymFor(key);
    if (!up) {
        tracker_.TakeSnapshot();
        if (tracker_.ForeignFocus() && typer_->PressLayoutKey(keysym, true))
            pressedKeys_.insert(key);
        tracker_.WatchSnapshot();
        KeepSigtermRestoreCurrent();
    } else if (pressedKeys_.erase(key) > 0) {
        typer_->PressLayoutKey(keysym, false); // never leave a key down
    }
}

void X11Typist::PrepareText(std::u32string_view likely, Foreseen foreseen) {
    typer_->BindAhead(likely, foreseen == Foreseen::PointedAt ? KeyboardTyper::kKeptForPointedAt
                                                              : KeyboardTyper::kKeptForUnforeseen);
    KeepSigtermRestoreCurrent();
}

} // namespace lanmo::platform::x11
