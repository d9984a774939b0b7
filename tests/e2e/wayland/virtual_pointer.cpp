#include "virtual_pointer.h"

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace lanmo::e2e {

namespace {
constexpr unsigned kLeftButton = 0x110; // BTN_LEFT
}

void VirtualPointer::Global(void* data, wl_registry* registry, unsigned name, const char* interface,
                            unsigned) {
    auto* self = static_cast<VirtualPointer*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat_)
        self->seat_ =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        self->manager_ = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

std::unique_ptr<VirtualPointer> VirtualPointer::Connect(const std::string& display, int width,
                                                        int height) {
    std::unique_ptr<VirtualPointer> self(new VirtualPointer);
    self->width_ = width;
    self->height_ = height;
    // Where sway puts the pointer at start.
    self->x_ = width / 2;
    self->y_ = height / 2;
    self->display_ = wl_display_connect(display.c_str());
    if (!self->display_)
        return nullptr;
    static const wl_registry_listener listener{&VirtualPointer::Global,
                                               [](void*, wl_registry*, unsigned) {}};
    self->registry_ = wl_display_get_registry(self->display_);
    wl_registry_add_listener(self->registry_, &listener, self.get());
    wl_display_roundtrip(self->display_);
    if (!self->manager_ || !self->seat_)
        return nullptr;
    self->pointer_ =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(self->manager_, self->seat_);
    wl_display_roundtrip(self->display_);
    return self;
}

VirtualPointer::~VirtualPointer() {
    if (pointer_)
        zwlr_virtual_pointer_v1_destroy(pointer_);
    if (manager_)
        zwlr_virtual_pointer_manager_v1_destroy(manager_);
    if (seat_)
        wl_seat_destroy(seat_);
    if (registry_)
        wl_registry_destroy(registry_);
    if (display_)
        wl_display_disconnect(display_);
}

unsigned VirtualPointer::Now() const {
    using namespace std::chrono;
    return unsigned(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void VirtualPointer::MoveTo(int x, int y) {
    // In steps, as a mouse reports a movement: on its way the pointer
    // crosses what lies between, as a person's does (a notice it passes
    // must not take the focus).
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        zwlr_virtual_pointer_v1_motion_absolute(
            pointer_, Now(), unsigned(x_ + (x - x_) * i / kSteps),
            unsigned(y_ + (y - y_) * i / kSteps), unsigned(width_), unsigned(height_));
        zwlr_virtual_pointer_v1_frame(pointer_);
        wl_display_roundtrip(display_);
    }
    x_ = x;
    y_ = y;
}

void VirtualPointer::Button(bool down) {
    zwlr_virtual_pointer_v1_button(pointer_, Now(), kLeftButton,
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED
                                        : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer_);
    wl_display_roundtrip(display_);
}

void VirtualPointer::Press() {
    Button(true);
}
void VirtualPointer::Release() {
    Button(false);
}

void VirtualPointer::Click(int x, int y) {
    MoveTo(x, y);
    Press();
    Release();
}

} // namespace lanmo::e2e
