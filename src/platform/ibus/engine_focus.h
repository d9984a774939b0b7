#pragma once

// Which of the engine objects ibus-daemon made for us has a text field that
// can receive a commit, and whether the engine is switched on at all. Plain
// C++, fed from the engines' signals.
//
// ibus-daemon focuses a "fake" input context of its own whenever no program
// field has the focus; an engine created with has-focus-id learns the client
// of each context ("gnome-shell" for Wayland fields, "xim" for X programs,
// "fake" for none), and only a real client is a target: text clicked then is
// dropped, as on the other routes.

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

namespace lanmo::platform::ibus {

using EngineId = std::uintptr_t;

class EngineFocus {
public:
    static constexpr std::string_view kFakeClient = "fake";

    void FocusIn(EngineId engine, std::string_view client);
    // A focus-in without the context's client: ibus-daemon sends those until
    // it has learned, asynchronously and once per daemon, that our engines
    // have focus ids, i.e. on the first engine's first focus, which is the
    // field the user had when switching to us. Taken as a field: the worst
    // case is text lost in the fake context, against losing that field.
    void FocusInWithoutId(EngineId engine);
    void FocusOut(EngineId engine);
    void Enable(EngineId engine);
    void Disable(EngineId engine);
    // The engine object was destroyed (its context went away).
    void Gone(EngineId engine);

    // The engine whose focused field receives text now, if any.
    std::optional<EngineId> Target() const { return target_; }
    // Whether any engine is switched on (the user's input source is ours).
    bool Enabled() const { return !enabled_.empty(); }

private:
    std::optional<EngineId> target_;
    std::set<EngineId> enabled_;
};

} // namespace lanmo::platform::ibus
