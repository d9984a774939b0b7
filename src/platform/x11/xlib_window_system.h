#pragma once

// The Xlib implementation of X11WindowSystem (see there).

#include "platform/x11/focus_reader.h"
#include "platform/x11/focus_watch.h"
#include "platform/x11/java_typist.h"
#include "platform/x11/keyboard_typer.h"
#include "platform/x11/sigterm_keymap_restore.h"
#include "platform/x11/window_tree.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_window_system.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lanmo::platform::x11 {

class XlibWindowSystem final : public X11WindowSystem {
public:
    XlibWindowSystem(DisplayPtr display, const X11Options& options);
    ~XlibWindowSystem() override;

    void SetOwnWindows(std::vector<unsigned long> windows) override;
    std::vector<unsigned char> SpareKeycodes() const override;
    void SetNotTypedNotice(std::function<void(NotTyped)> notice) override;
    void SetFocusWatch(std::unique_ptr<FocusWatch> watch) override;

    WindowHandle GetForegroundWindow() override;
    ThreadId GetWindowThreadProcessId(WindowHandle window) override;
    bool AttachThreadInput(ThreadId attach, ThreadId attachTo, bool doAttach) override;
    WindowHandle GetFocus() override;
    bool PostMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                      std::intptr_t lParam) override;
    std::uint32_t MapVirtualKeyW(std::uint32_t code, std::uint32_t mapType) override;
    void keybd_event(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                     std::uintptr_t extraInfo) override;
    ThreadId GetCurrentThreadId() override { return kOwnThread; }
    bool DeliverPostedMessages() override;
    void PrepareText(std::u16string_view likely, Foreseen foreseen) override;

private:
    struct WindowClass {
        bool exists = false;
        bool own = false;
        Window client = 0; // the top-level client window it belongs to
    };
    // From the snapshot of the send under way: one send asks about the same
    // windows several times in a row.
    WindowClass Classify(Window window);
    ThreadId OwnerOf(Window window);
    // The input focus when keys may be sent to it: a real window, not ours.
    Window ForeignFocus();
    // The snapshot for a send: the last one while the watch saw nothing
    // move the focus, else read now.
    void TakeSnapshot();
    bool SnapshotWatched() const;
    // After the keys are out: the watch's own round trip is off their way.
    void WatchSnapshot();
    // The user hears of each reason once.
    void Tell(NotTyped why);
    // After the typer has read the keyboard map: the SIGTERM handler restores
    // the spare keycodes of now.
    void KeepSigtermRestoreCurrent();

    DisplayPtr display_;
    Atoms atoms_;
    std::unique_ptr<KeyboardTyper> typer_;
    std::unique_ptr<SigtermKeymapRestore> sigtermRestore_;
    std::unique_ptr<JavaTypist> javaTypist_;
    std::function<void(NotTyped)> notTyped_;
    std::set<NotTyped> told_;
    std::vector<unsigned long> ownWindows_;
    ThreadId attachedTo_ = 0;
    WindowHandle pendingWindow_ = 0;
    std::u16string pendingText_;
    std::set<std::uint8_t> pressedKeys_;
    FocusReader focusReader_;
    FocusSnapshot snapshot_;                 // taken when a send or a key press begins
    std::unique_ptr<FocusWatch> focusWatch_; // while it holds, snapshot_ is still true
};

} // namespace lanmo::platform::x11
