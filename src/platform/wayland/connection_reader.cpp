#include "platform/wayland/connection_reader.h"

#include <wayland-client.h>

#include <cerrno>
#include <poll.h>
#include <utility>

namespace lanmo::platform::wayland {

bool ConnectionReader::ReadArrived() {
    if (gone_)
        return false;
    while (wl_display_prepare_read(display_) != 0)
        if (wl_display_dispatch_pending(display_) < 0)
            return Check();
    wl_display_flush(display_);
    pollfd p{wl_display_get_fd(display_), POLLIN, 0};
    // A hang-up reads as the end of the stream: the connection's error.
    if (::poll(&p, 1, 0) > 0)
        wl_display_read_events(display_);
    else
        wl_display_cancel_read(display_);
    wl_display_dispatch_pending(display_);
    return Check();
}

bool ConnectionReader::Flush() {
    if (gone_)
        return false;
    // A full socket (EAGAIN) keeps the rest queued for the next flush.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN)
        return Lose(), false;
    return Check();
}

void ConnectionReader::Watch(DescriptorWatch& watch, std::function<void()> lost) {
    lost_ = std::move(lost);
    if (gone_) {
        Lose();
        return;
    }
    watching_ = watch.Watch(wl_display_get_fd(display_), [this] { ReadArrived(); });
    ReadArrived(); // what came before the watch
}

bool ConnectionReader::Check() {
    if (wl_display_get_error(display_) != 0)
        Lose();
    return !gone_;
}

void ConnectionReader::Lose() {
    gone_ = true;
    // A dead descriptor stays readable: watching it would spin.
    watching_.reset();
    if (auto lost = std::exchange(lost_, nullptr))
        lost();
}

} // namespace lanmo::platform::wayland
