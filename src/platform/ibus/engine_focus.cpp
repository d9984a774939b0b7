#include "platform/ibus/engine_focus.h"

namespace lanmo::platform::ibus {

void EngineFocus::FocusIn(EngineId engine, std::string_view client) {
    // ibus-daemon focuses one context at a time: the latest focus wins, even
    // one that came before the last context's focus-out.
    if (client.empty() || client == kFakeClient)
        target_.reset();
    else
        target_ = engine;
}

void EngineFocus::FocusInWithoutId(EngineId engine) {
    target_ = engine;
}

void EngineFocus::FocusOut(EngineId engine) {
    if (target_ == engine)
        target_.reset();
}

void EngineFocus::Enable(EngineId engine) {
    enabled_.insert(engine);
}

void EngineFocus::Disable(EngineId engine) {
    enabled_.erase(engine);
}

void EngineFocus::Gone(EngineId engine) {
    FocusOut(engine);
    Disable(engine);
}

} // namespace lanmo::platform::ibus
