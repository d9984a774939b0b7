#pragma once

// Takes a Wayland connection's events off its socket as they arrive, so
// that they never pile up unread (a compositor closes a connection whose
// client stops reading), and tells once that the connection is gone.

#include "platform/descriptor_watch.h"

#include <functional>
#include <memory>

struct wl_display;

namespace lanmo::platform::wayland {

class ConnectionReader {
public:
    explicit ConnectionReader(wl_display* display) : display_(display) {}

    // Reads and dispatches what has arrived, without waiting for more, and
    // sends what is queued; false once the connection is gone.
    bool ReadArrived();
    // Sends what is queued; false once the connection is gone.
    bool Flush();
    bool Gone() const { return gone_; }

    // From now on the event loop reads the connection whenever it is
    // readable; `lost` runs once, when the compositor closed it or it broke.
    void Watch(DescriptorWatch& watch, std::function<void()> lost);

private:
    bool Check(); // notices a fatal error of the connection
    void Lose();

    wl_display* display_;
    std::unique_ptr<DescriptorWatch::Watching> watching_;
    std::function<void()> lost_;
    bool gone_ = false;
};

} // namespace lanmo::platform::wayland
