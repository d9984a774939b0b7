#pragma once

// The X11 desktop's typist (see x11_text_route.h): XTEST keys at the focus
// the tracker's snapshot holds, through the layout's keys and spare keycodes
// bound ahead (KeyboardTyper), a Java window's characters outside the BMP
// through the clipboard (JavaTypist), and the spare keycodes guarded against
// a SIGTERM.

#include "platform/typist.h"
#include "platform/x11/java_typist.h"
#include "platform/x11/keyboard_typer.h"
#include "platform/x11/sigterm_keymap_restore.h"
#include "platform/x11/x11_focus_tracker.h"
#include "platform/x11/x11_text_route.h"

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <set>

namespace lanmo::platform::x11 {

class X11Typist final : public Typist {
public:
    X11Typist(Display* display, X11FocusTracker& tracker, const X11Options& options);
    ~X11Typist() override;
    X11Typist(const X11Typist&) = delete;
    X11Typist& operator=(const X11Typist&) = delete;

    bool TypeText(WindowHandle destination, std::u32string_view text) override;
    void SendKeyEvent(NamedKey key, bool up) override;
    void PrepareText(std::u32string_view likely, Foreseen foreseen) override;

    std::vector<unsigned char> SpareKeycodes() const;
    void SetNotTypedNotice(std::function<void(NotTyped)> notice) { notTyped_ = std::move(notice); }

private:
    // The user hears of each reason once.
    void Tell(NotTyped why);
    // After the typer has read the keyboard map: the SIGTERM handler restores
    // the spare keycodes of now.
    void KeepSigtermRestoreCurrent();

    X11FocusTracker& tracker_;
    std::unique_ptr<KeyboardTyper> typer_;
    std::unique_ptr<SigtermKeymapRestore> sigtermRestore_;
    std::unique_ptr<JavaTypist> javaTypist_;
    std::function<void(NotTyped)> notTyped_;
    std::set<NotTyped> told_;
    std::set<NamedKey> pressedKeys_;
};

} // namespace lanmo::platform::x11
