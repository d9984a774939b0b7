// A stand-in for the panel's window on a wlroots compositor, to weigh the
// two windows that keep the keyboard focus where it is: "layer" puts a
// 356 × 237 surface on the overlay layer (zwlr_layer_shell_v1, no keyboard
// interactivity) at (x, y); "x11" maps an override-redirect X window of the
// panel's type (utility) there through XWayland. Each types "，" through
// the panel's own virtual keyboard on every button press, and prints
// "ready" once shown. Usage: window_trial layer|x11 X Y

#include "platform/wayland/virtual_keyboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <wayland-client.h>

// The protocol names an argument "namespace", which C++ reserves.
#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using lanmo::platform::wayland::VirtualKeyboard;

constexpr int kWidth = 356, kHeight = 237;

void Ready() {
    std::printf("ready\n");
    std::fflush(stdout);
}

int RunX11(VirtualKeyboard& keyboard, int x, int y) {
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 1;
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = 0xeeeeee;
    a.event_mask = ButtonPressMask;
    const Window w = XCreateWindow(d, DefaultRootWindow(d), x, y, kWidth, kHeight, 0,
                                   CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
    const Atom utility = XInternAtom(d, "_NET_WM_WINDOW_TYPE_UTILITY", False);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&utility), 1);
    XMapRaised(d, w);
    XSync(d, False);
    Ready();
    for (XEvent e; XNextEvent(d, &e) == 0;)
        if (e.type == ButtonPress)
            keyboard.Type(U"，");
    return 0;
}

struct Layer {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    zwlr_layer_shell_v1* shell = nullptr;
    VirtualKeyboard* keyboard = nullptr;
    bool configured = false;
};

void Global(void* data, wl_registry* r, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* l = static_cast<Layer*>(data);
    if (!std::strcmp(interface, wl_compositor_interface.name))
        l->compositor =
            static_cast<wl_compositor*>(wl_registry_bind(r, name, &wl_compositor_interface, 4));
    else if (!std::strcmp(interface, wl_shm_interface.name))
        l->shm = static_cast<wl_shm*>(wl_registry_bind(r, name, &wl_shm_interface, 1));
    else if (!std::strcmp(interface, wl_seat_interface.name) && !l->seat)
        l->seat = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, 1));
    else if (!std::strcmp(interface, zwlr_layer_shell_v1_interface.name))
        l->shell = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(r, name, &zwlr_layer_shell_v1_interface, 1));
}

int RunLayer(VirtualKeyboard& keyboard, int x, int y) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return 1;
    Layer l;
    l.keyboard = &keyboard;
    static const wl_registry_listener registryListener{&Global,
                                                       [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry_add_listener(wl_display_get_registry(display), &registryListener, &l);
    wl_display_roundtrip(display);
    if (!l.compositor || !l.shm || !l.seat || !l.shell)
        return 1;

    // A version 1 seat sends only these.
    static const wl_pointer_listener pointerListener{
        .enter = [](void*, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {},
        .leave = [](void*, wl_pointer*, std::uint32_t, wl_surface*) {},
        .motion = [](void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {},
        .button =
            [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
               std::uint32_t state) {
                if (state == WL_POINTER_BUTTON_STATE_PRESSED)
                    static_cast<Layer*>(data)->keyboard->Type(U"，");
            },
        .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
        .frame = nullptr,
        .axis_source = nullptr,
        .axis_stop = nullptr,
        .axis_discrete = nullptr,
        .axis_value120 = nullptr,
    };
    wl_pointer_add_listener(wl_seat_get_pointer(l.seat), &pointerListener, &l);

    wl_surface* surface = wl_compositor_create_surface(l.compositor);
    zwlr_layer_surface_v1* layer = zwlr_layer_shell_v1_get_layer_surface(
        l.shell, surface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "lanmo-trial");
    zwlr_layer_surface_v1_set_size(layer, kWidth, kHeight);
    zwlr_layer_surface_v1_set_anchor(layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    zwlr_layer_surface_v1_set_margin(layer, y, 0, 0, x);
    static const zwlr_layer_surface_v1_listener layerListener{
        [](void* data, zwlr_layer_surface_v1* s, std::uint32_t serial, std::uint32_t,
           std::uint32_t) {
            zwlr_layer_surface_v1_ack_configure(s, serial);
            static_cast<Layer*>(data)->configured = true;
        },
        [](void*, zwlr_layer_surface_v1*) { std::_Exit(0); },
    };
    zwlr_layer_surface_v1_add_listener(layer, &layerListener, &l);
    wl_surface_commit(surface);
    while (!l.configured && wl_display_dispatch(display) >= 0) {
    }

    const int stride = kWidth * 4, size = stride * kHeight;
    const int fd = memfd_create("lanmo-trial", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) < 0)
        return 1;
    auto* pixels =
        static_cast<std::uint32_t*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    for (int i = 0; i < kWidth * kHeight; ++i)
        pixels[i] = 0xffeeeeee;
    wl_shm_pool* pool = wl_shm_create_pool(l.shm, fd, size);
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, stride, WL_SHM_FORMAT_ARGB8888);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage(surface, 0, 0, kWidth, kHeight);
    wl_surface_commit(surface);
    wl_display_roundtrip(display);
    Ready();
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    auto keyboard = VirtualKeyboard::Connect();
    if (!keyboard)
        return 1;
    const std::string mode = argv[1];
    const int x = std::stoi(argv[2]), y = std::stoi(argv[3]);
    return mode == "layer" ? RunLayer(*keyboard, x, y) : RunX11(*keyboard, x, y);
}
