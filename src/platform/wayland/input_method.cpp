#include "platform/wayland/input_method.h"

#include "platform/key_symbols.h"

#include "input-method-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace lanmo::platform::wayland {

namespace {

std::uint32_t NowMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

struct InputMethod::Listeners {
    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t) {
        auto* self = static_cast<InputMethod*>(data);
        if (std::strcmp(interface, zwp_input_method_v1_interface.name) == 0 && !self->method_)
            self->method_ = static_cast<zwp_input_method_v1*>(
                wl_registry_bind(registry, name, &zwp_input_method_v1_interface, 1));
    }
    static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

    static void Activate(void* data, zwp_input_method_v1*, zwp_input_method_context_v1* context) {
        auto* self = static_cast<InputMethod*>(data);
        self->Drop(self->context_); // a field activated before the last one left
        self->context_ = context;
        self->serial_ = 0;
        static const zwp_input_method_context_v1_listener listener{
            [](void*, zwp_input_method_context_v1*, const char*, std::uint32_t, std::uint32_t) {},
            [](void*, zwp_input_method_context_v1*) {},
            [](void*, zwp_input_method_context_v1*, std::uint32_t, std::uint32_t) {},
            [](void*, zwp_input_method_context_v1*, std::uint32_t, std::uint32_t) {},
            &Listeners::CommitState,
            [](void*, zwp_input_method_context_v1*, const char*) {},
        };
        zwp_input_method_context_v1_add_listener(context, &listener, self);
    }
    static void Deactivate(void* data, zwp_input_method_v1*, zwp_input_method_context_v1* context) {
        static_cast<InputMethod*>(data)->Drop(context);
    }
    static void CommitState(void* data, zwp_input_method_context_v1*, std::uint32_t serial) {
        static_cast<InputMethod*>(data)->serial_ = serial;
    }
};

std::unique_ptr<InputMethod> InputMethod::Connect() {
    const char* socket = std::getenv("WAYLAND_SOCKET");
    if (!socket || !*socket)
        return nullptr;
    wl_display* connection = wl_display_connect(nullptr); // takes $WAYLAND_SOCKET
    if (!connection)
        return nullptr;
    std::unique_ptr<InputMethod> self(new InputMethod);
    self->display_ = connection;
    self->reader_.emplace(connection);
    self->start_ = NowMs();
    static const wl_registry_listener registryListener{&Listeners::Global,
                                                       &Listeners::GlobalRemove};
    self->registry_ = wl_display_get_registry(connection);
    wl_registry_add_listener(self->registry_, &registryListener, self.get());
    if (wl_display_roundtrip(connection) < 0 || !self->method_)
        return nullptr;
    static const zwp_input_method_v1_listener methodListener{&Listeners::Activate,
                                                             &Listeners::Deactivate};
    zwp_input_method_v1_add_listener(self->method_, &methodListener, self.get());
    wl_display_roundtrip(connection); // a field already active
    return self;
}

InputMethod::~InputMethod() {
    Drop(context_);
    if (method_)
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(method_)); // the protocol has no destructor
    if (registry_)
        wl_registry_destroy(registry_);
    if (display_)
        wl_display_disconnect(display_);
}

void InputMethod::Drop(zwp_input_method_context_v1* context) {
    if (!context)
        return;
    zwp_input_method_context_v1_destroy(context);
    if (context == context_)
        context_ = nullptr;
}

bool InputMethod::HasTarget() {
    return reader_->ReadArrived() && context_;
}

bool InputMethod::Type(std::u32string_view text) {
    if (!reader_->ReadArrived())
        return false;
    if (context_ && !text.empty())
        zwp_input_method_context_v1_commit_string(context_, serial_, Utf8(text).c_str());
    return reader_->Flush();
}

bool InputMethod::PressKey(Keysym keysym, bool press) {
    if (!reader_->ReadArrived() || keysym == kNoKeysym)
        return false;
    if (context_ && keysym == KeysymForCodePoint(U' ')) {
        if (press)
            zwp_input_method_context_v1_commit_string(context_, serial_, " ");
        return reader_->Flush();
    }
    if (context_)
        zwp_input_method_context_v1_keysym(
            context_, serial_, NowMs() - start_, keysym,
            press ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED, 0);
    return reader_->Flush();
}

} // namespace lanmo::platform::wayland
