#include "platform/x11/java_typist.h"

#include "platform/x11/clipboard_paster.h"
#include "platform/x11/java_text_route.h"
#include "platform/x11/window_tree.h"
#include "platform/x11/x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <vector>

namespace lanmo::platform::x11 {

namespace {

WmClass ReadWmClass(Display* display, Window window) {
    WmClass result;
    XClassHint hint{};
    if (window && XGetClassHint(display, window, &hint)) {
        result.instance = hint.res_name ? hint.res_name : "";
        result.className = hint.res_class ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return result;
}

} // namespace

JavaTypist::JavaTypist(Display* display, KeyboardTyper& typer)
    : display_(display), typer_(typer),
      clientLeader_(XInternAtom(display, "WM_CLIENT_LEADER", False)) {}

JavaTypist::~JavaTypist() = default;

bool JavaTypist::Wants(Window focus, Window client, std::u32string_view text) {
    if (!NeedsPasteIntoJava(text))
        return false; // the common case asks the server nothing
    ErrorTrap trap(display_);
    return IsJavaAwtWindow(ReadWmClass(display_, focus), ReadWmClass(display_, client));
}

bool JavaTypist::PressPaste() {
    if (!typer_.PressLayoutKey(XK_Control_L, true))
        return false;
    const bool pressed = typer_.PressLayoutKey(XK_v, true);
    if (pressed)
        typer_.PressLayoutKey(XK_v, false);
    typer_.PressLayoutKey(XK_Control_L, false);
    return pressed;
}

bool JavaTypist::Type(std::u32string_view text, Window focus, Window client) {
    if (!paster_)
        paster_ = ClipboardPaster::Open(DisplayString(display_));
    if (!paster_ || !paster_->Save(kSaveTimeout))
        return false; // nothing typed: the user's clipboard could not be kept
    // The JDK fetches the clipboard through its client leader window.
    std::vector<unsigned long> requestors{focus, client};
    {
        ErrorTrap trap(display_);
        if (const auto leader = ReadProperty32(display_, client, clientLeader_, XA_WINDOW))
            requestors.push_back(*leader);
    }
    bool delivered = true;
    for (const TextPiece& piece : SplitForJava(text)) {
        if (!piece.paste) {
            typer_.Type(piece.text);
            continue;
        }
        if (!paster_->Offer(piece.text, requestors) || !PressPaste() ||
            !paster_->WaitFetched(kFetchTimeout)) {
            delivered = false;
            break;
        }
    }
    paster_->Restore();
    return delivered;
}

} // namespace lanmo::platform::x11
