#include "platform/ibus/ibus_engine_typist.h"

#include "platform/key_symbols.h"

#include <ibus.h>

#include <map>
#include <string>

namespace lanmo::platform::ibus {

namespace {

EngineId IdOf(IBusEngine* engine) {
    return reinterpret_cast<EngineId>(engine);
}

// The evdev code of the keys the panel forwards: IBus's XIM hands a key
// event to X programs with a keycode, GNOME Shell goes by the keysym.
guint KeycodeFor(Keysym keysym) {
    switch (keysym) {
    case IBUS_KEY_BackSpace:
        return 14;
    case IBUS_KEY_Tab:
        return 15;
    case IBUS_KEY_Return:
        return 28;
    case IBUS_KEY_space:
        return 57;
    case IBUS_KEY_Escape:
        return 1;
    case IBUS_KEY_Delete:
        return 111;
    default:
        return 0;
    }
}

} // namespace

struct IBusEngineTypist::GLibParts {
    IBusBus* bus = nullptr;
    IBusFactory* factory = nullptr;
    // Made by our factory, which owns and destroys them.
    std::map<EngineId, IBusEngine*> engines;
    unsigned made = 0;

    ~GLibParts() {
        for (const auto& [id, engine] : engines)
            g_signal_handlers_disconnect_matched(engine, G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                                 nullptr, owner);
        if (factory) {
            g_signal_handlers_disconnect_matched(factory, G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                                 nullptr, owner);
            ibus_object_destroy(IBUS_OBJECT(factory));
            g_object_unref(factory);
        }
        if (bus) {
            g_signal_handlers_disconnect_matched(bus, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                                 owner);
            g_object_unref(bus);
        }
    }
    IBusEngineTypist* owner = nullptr;
};

struct IBusEngineTypist::Signals {
    static IBusEngine* CreateEngine(IBusFactory*, const gchar* name, gpointer data) {
        auto* self = static_cast<IBusEngineTypist*>(data);
        if (g_strcmp0(name, kEngineName) != 0)
            return nullptr;
        const std::string path =
            "/org/freedesktop/IBus/Engine/" + std::to_string(++self->glib_->made);
        // has-focus-id is construct-only: it tells a field from the fake context.
        auto* engine = static_cast<IBusEngine*>(g_object_new(
            IBUS_TYPE_ENGINE, "engine-name", name, "object-path", path.c_str(), "connection",
            ibus_bus_get_connection(self->glib_->bus), "has-focus-id", TRUE, nullptr));
        self->glib_->engines[IdOf(engine)] = engine;
        g_signal_connect(engine, "focus-in-id", G_CALLBACK(&Signals::FocusIn), self);
        g_signal_connect(engine, "focus-out-id", G_CALLBACK(&Signals::FocusOut), self);
        // Sent instead of the above until ibus-daemon knows we have focus ids.
        g_signal_connect(engine, "focus-in", G_CALLBACK(&Signals::FocusInWithoutId), self);
        g_signal_connect(engine, "focus-out", G_CALLBACK(&Signals::FocusOutWithoutId), self);
        g_signal_connect(engine, "enable", G_CALLBACK(&Signals::Enable), self);
        g_signal_connect(engine, "disable", G_CALLBACK(&Signals::Disable), self);
        g_signal_connect(engine, "destroy", G_CALLBACK(&Signals::Destroy), self);
        return engine;
    }
    static void FocusIn(IBusEngine* engine, const gchar*, const gchar* client, gpointer data) {
        static_cast<IBusEngineTypist*>(data)->focus_.FocusIn(IdOf(engine), client ? client : "");
    }
    static void FocusOut(IBusEngine* engine, const gchar*, gpointer data) {
        static_cast<IBusEngineTypist*>(data)->focus_.FocusOut(IdOf(engine));
    }
    static void FocusInWithoutId(IBusEngine* engine, gpointer data) {
        static_cast<IBusEngineTypist*>(data)->focus_.FocusInWithoutId(IdOf(engine));
    }
    static void FocusOutWithoutId(IBusEngine* engine, gpointer data) {
        static_cast<IBusEngineTypist*>(data)->focus_.FocusOut(IdOf(engine));
    }
    static void Enable(IBusEngine* engine, gpointer data) {
        auto* self = static_cast<IBusEngineTypist*>(data);
        self->focus_.Enable(IdOf(engine));
        self->EnabledMayHaveChanged();
    }
    static void Disable(IBusEngine* engine, gpointer data) {
        auto* self = static_cast<IBusEngineTypist*>(data);
        self->focus_.Disable(IdOf(engine));
        self->EnabledMayHaveChanged();
    }
    static void Destroy(IBusEngine* engine, gpointer data) {
        auto* self = static_cast<IBusEngineTypist*>(data);
        g_signal_handlers_disconnect_matched(engine, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                             self);
        self->glib_->engines.erase(IdOf(engine));
        self->focus_.Gone(IdOf(engine));
        self->EnabledMayHaveChanged();
    }
    static void Disconnected(IBusBus*, gpointer data) {
        auto* self = static_cast<IBusEngineTypist*>(data);
        if (!self->connected_)
            return;
        self->connected_ = false;
        if (self->lost_)
            self->lost_();
    }
};

IBusEngineTypist::IBusEngineTypist() : glib_(std::make_unique<GLibParts>()) {
    glib_->owner = this;
}

IBusEngineTypist::~IBusEngineTypist() = default;

std::unique_ptr<IBusEngineTypist> IBusEngineTypist::Connect() {
    ibus_init();
    std::unique_ptr<IBusEngineTypist> self(new IBusEngineTypist);
    GLibParts& glib = *self->glib_;
    glib.bus = ibus_bus_new();
    if (!glib.bus || !ibus_bus_is_connected(glib.bus))
        return nullptr;
    g_signal_connect(glib.bus, "disconnected", G_CALLBACK(&Signals::Disconnected), self.get());
    glib.factory = ibus_factory_new(ibus_bus_get_connection(glib.bus));
    g_object_ref_sink(glib.factory);
    g_signal_connect(glib.factory, "create-engine", G_CALLBACK(&Signals::CreateEngine), self.get());
    // ibus-daemon started us for this name and asks the factory once we own it.
    if (ibus_bus_request_name(glib.bus, kComponentName, 0) == 0)
        return nullptr;
    return self;
}

void IBusEngineTypist::WatchConnection(DescriptorWatch&, std::function<void()> lost) {
    lost_ = std::move(lost);
    if (!connected_ && lost_)
        lost_();
}

void IBusEngineTypist::FollowEnabled(std::function<void(bool)> changed) {
    enabledChanged_ = std::move(changed);
    shownEnabled_ = focus_.Enabled();
    if (enabledChanged_)
        enabledChanged_(shownEnabled_);
}

void IBusEngineTypist::EnabledMayHaveChanged() {
    if (focus_.Enabled() == shownEnabled_)
        return;
    shownEnabled_ = focus_.Enabled();
    if (enabledChanged_)
        enabledChanged_(shownEnabled_);
}

bool IBusEngineTypist::Type(std::u32string_view text) {
    if (!connected_)
        return false;
    const auto target = focus_.Target();
    if (target && !text.empty())
        ibus_engine_commit_text(glib_->engines.at(*target),
                                ibus_text_new_from_string(Utf8(text).c_str()));
    return true;
}

bool IBusEngineTypist::PressKey(Keysym keysym, bool press) {
    if (!connected_ || keysym == kNoKeysym)
        return false;
    if (const auto target = focus_.Target())
        ibus_engine_forward_key_event(glib_->engines.at(*target), keysym, KeycodeFor(keysym),
                                      press ? 0 : IBUS_RELEASE_MASK);
    return true;
}

} // namespace lanmo::platform::ibus
