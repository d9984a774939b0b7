#pragma once

// A mouse for a wlroots compositor (zwlr_virtual_pointer_v1): moves to
// layout pixels and clicks there, as a person's mouse reaches the
// compositor, which then decides the focus and forwards the button to the
// surface under it, native or XWayland's.

#include <memory>
#include <string>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

namespace lanmo::e2e {

class VirtualPointer {
public:
    // nullptr when the compositor at `display` offers no virtual pointer.
    // The extent is the layout's size: absolute moves are given within it.
    static std::unique_ptr<VirtualPointer> Connect(const std::string& display, int width,
                                                   int height);
    ~VirtualPointer();
    VirtualPointer(const VirtualPointer&) = delete;
    VirtualPointer& operator=(const VirtualPointer&) = delete;

    // Each returns once the compositor has taken the events. The first move
    // starts from the layout's centre.
    void MoveTo(int x, int y);
    void Press();
    void Release();
    void Click(int x, int y);

private:
    VirtualPointer() = default;
    static void Global(void* data, wl_registry* registry, unsigned name, const char* interface,
                       unsigned version);
    void Button(bool down);
    unsigned Now() const;

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwlr_virtual_pointer_manager_v1* manager_ = nullptr;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
    int width_ = 0, height_ = 0;
    int x_ = 0, y_ = 0; // where the last move ended
};

} // namespace lanmo::e2e
