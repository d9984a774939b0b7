#pragma once

// Delivery of the panel's output on one route (WM_CHAR posts, XTEST keys, a
// compositor's virtual keyboard or input method). A typist gets whole texts
// of code points and named keys; how it turns them into messages, key
// events or strings, and what it batches or prepares, is its own business.
// Plain C++ (a Win32 build uses it).

#include "platform/window_handle.h"

#include <string_view>

namespace lanmo::platform {

// The keys the panel presses.
enum class NamedKey { Backspace, Space, Return };

// How near prepared text is to being typed.
enum class Foreseen {
    Shown,     // among the candidates on show
    PointedAt, // the one the pointer rests on: the likely next click
};

class Typist {
public:
    virtual ~Typist() = default;

    // The text into `destination`, the window TextOutput chose (never 0).
    // False when the typist knows that not all of it went out.
    virtual bool TypeText(WindowHandle destination, std::u32string_view text) = 0;
    // One key event to whatever holds the keyboard focus.
    virtual void SendKeyEvent(NamedKey key, bool up) = 0;
    // Text that may be typed soon; nothing is typed. A route that must
    // prepare keys for characters (X11) can do it now, off the click.
    virtual void PrepareText(std::u32string_view /*likely*/, Foreseen) {}
};

} // namespace lanmo::platform
