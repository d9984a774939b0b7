// A connection read when the event loop says it is readable, and a closed
// one told once and watched no more.

#include "platform/simulated/manual_descriptor_watch.h"
#include "platform/wayland/connection_reader.h"

#include <gtest/gtest.h>

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace lanmo::platform::wayland {
namespace {

// The client's end of a socket pair; the test writes the compositor's
// events into the other end in the wire format.
struct FakeCompositor {
    int end = -1;
    wl_display* display = nullptr;

    FakeCompositor() {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            return;
        end = fds[0];
        display = wl_display_connect_to_fd(fds[1]);
    }
    ~FakeCompositor() {
        if (display)
            wl_display_disconnect(display);
        Close();
    }
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    // An event with one 32-bit argument.
    void Send(std::uint32_t object, std::uint16_t opcode, std::uint32_t argument) {
        const std::uint32_t message[3] = {object, (12u << 16) | opcode, argument};
        ASSERT_EQ(::write(end, message, sizeof message), ssize_t(sizeof message));
    }
    void Close() {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
};

using FakeWatch = lanmo::platform::simulated::ManualDescriptorWatch;

TEST(ConnectionReader, EventsAreTakenWhenTheLoopFindsThemWaiting) {
    FakeCompositor compositor;
    ASSERT_TRUE(compositor.display);
    ConnectionReader reader(compositor.display);
    FakeWatch watch;
    int lost = 0;
    reader.Watch(watch, [&] { ++lost; });
    ASSERT_EQ(watch.entries.size(), 1u);
    EXPECT_EQ(watch.entries[0]->fd, wl_display_get_fd(compositor.display));

    wl_callback* callback = wl_display_sync(compositor.display);
    std::uint32_t done = 0;
    static const wl_callback_listener listener{[](void* data, wl_callback*, std::uint32_t value) {
        *static_cast<std::uint32_t*>(data) = value;
    }};
    wl_callback_add_listener(callback, &listener, &done);
    ASSERT_TRUE(reader.Flush());
    compositor.Send(wl_proxy_get_id(reinterpret_cast<wl_proxy*>(callback)), 0, 7);
    EXPECT_EQ(done, 0u);
    watch.entries[0]->readable();
    EXPECT_EQ(done, 7u);
    EXPECT_EQ(lost, 0);
    EXPECT_FALSE(watch.entries[0]->ended);
    wl_callback_destroy(callback);
}

// A hung-up descriptor stays readable: still watched, it would spin.
TEST(ConnectionReader, AClosedConnectionIsToldOnceAndWatchedNoMore) {
    FakeCompositor compositor;
    ASSERT_TRUE(compositor.display);
    ConnectionReader reader(compositor.display);
    FakeWatch watch;
    int lost = 0;
    reader.Watch(watch, [&] { ++lost; });
    compositor.Close();
    watch.entries[0]->readable();
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(watch.entries[0]->ended);
    EXPECT_TRUE(reader.Gone());
    EXPECT_FALSE(reader.ReadArrived());
    EXPECT_FALSE(reader.Flush());
    EXPECT_EQ(lost, 1);
}

// Found closed at a click, before anything watched it: told when watched.
TEST(ConnectionReader, ClosedBeforeTheWatchIsToldAtTheWatch) {
    FakeCompositor compositor;
    ASSERT_TRUE(compositor.display);
    ConnectionReader reader(compositor.display);
    compositor.Close();
    EXPECT_FALSE(reader.ReadArrived());
    FakeWatch watch;
    int lost = 0;
    reader.Watch(watch, [&] { ++lost; });
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(watch.entries.empty());
}

} // namespace
} // namespace lanmo::platform::wayland
