#pragma once

// Delivers text as an IBus engine, the way GNOME takes an input method:
// ibus-daemon starts `lanmo --ibus` from our component file once the user
// has added 岚墨输入法 as an input source, and asks our factory for an
// engine. GNOME Shell hands the focused field's text-input to the active
// engine and commits what it commits; X programs get it through IBus's XIM.
//
// Every physical key passes through untouched (process-key-event stays
// unhandled), so having the engine active never takes the keyboard from
// the user. Text is committed as a string; Backspace, Return and Space are
// forwarded as keys. Engines are made with has-focus-id, which tells a
// program's field from ibus-daemon's own "fake" context: without a field
// there is no target (HasTarget), and the text is dropped.
//
// The bus is GDBus on GLib's default main context, which Qt's event loop
// dispatches on Linux (its GLib event dispatcher); no thread is added.

#include "platform/ibus/engine_focus.h"
#include "platform/wayland/wayland_typist.h"

#include <functional>
#include <memory>

namespace lanmo::platform::ibus {

class IBusEngineTypist final : public wayland::WaylandTypist {
public:
    // The component's bus name and the engine's name in lanmo.xml.
    static constexpr char kComponentName[] = "org.freedesktop.IBus.Lanmo";
    static constexpr char kEngineName[] = "lanmo";

    // nullptr when ibus-daemon cannot be reached or the component's name is
    // taken. Call on the thread that runs GLib's default main context.
    static std::unique_ptr<IBusEngineTypist> Connect();
    ~IBusEngineTypist() override;
    IBusEngineTypist(const IBusEngineTypist&) = delete;
    IBusEngineTypist& operator=(const IBusEngineTypist&) = delete;

    bool Type(std::u32string_view text) override;
    bool PressKey(Keysym keysym, bool press) override;
    void BindAhead(std::u32string_view) override {} // strings need no keys
    bool HasTarget() override { return connected_ && focus_.Target().has_value(); }
    // GLib's loop reads the bus; `lost` runs once, when ibus-daemon is gone.
    void WatchConnection(DescriptorWatch& watch, std::function<void()> lost) override;

    // Runs with true when the user switches to this engine, false when
    // away; at once with the present state.
    void FollowEnabled(std::function<void(bool)> changed);

private:
    struct Signals;
    struct GLibParts;
    IBusEngineTypist();
    void EnabledMayHaveChanged();

    std::unique_ptr<GLibParts> glib_;
    EngineFocus focus_;
    bool connected_ = true;
    bool shownEnabled_ = false;
    std::function<void()> lost_;
    std::function<void(bool)> enabledChanged_;
};

} // namespace lanmo::platform::ibus
