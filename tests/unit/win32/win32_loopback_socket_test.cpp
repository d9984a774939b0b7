// The loopback listener against real Winsock (Wine).
#include "platform/loopback_socket.h"
#include "platform/sockets.h"

#include <gtest/gtest.h>

namespace lanmo::platform {
namespace {

// Connects to 127.0.0.1:port; the socket is invalid when refused.
SocketHandle Connect(std::uint16_t port) {
    SocketHandle client(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(client.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return SocketHandle();
    return client;
}

TEST(Win32LoopbackSocket, APortWeListenOnIsTakenForEveryoneElse) {
    const SocketLibrary winsock;
    LoopbackSocket first = ListenOnLoopback(0);
    ASSERT_EQ(first.outcome, LoopbackBind::Listening) << first.error;
    ASSERT_NE(first.port, 0);
    const LoopbackSocket second = ListenOnLoopback(first.port);
    EXPECT_EQ(second.outcome, LoopbackBind::PortTaken) << second.error;
    EXPECT_FALSE(second.socket.valid());

    // Neither may a socket that asks to share the address.
    SocketHandle thief(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    const BOOL on = TRUE;
    ::setsockopt(thief.get(), SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on),
                 sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(first.port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_NE(::bind(thief.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
}

TEST(Win32LoopbackSocket, ADuplicateListensOnAfterTheOriginalCloses) {
    const SocketLibrary winsock;
    LoopbackSocket listening = ListenOnLoopback(0);
    ASSERT_EQ(listening.outcome, LoopbackBind::Listening) << listening.error;
    SocketHandle duplicate = listening.socket.duplicate();
    ASSERT_TRUE(duplicate.valid());
    listening.socket = SocketHandle();

    const SocketHandle client = Connect(listening.port);
    ASSERT_TRUE(client.valid());
    const SocketHandle accepted(::accept(duplicate.get(), nullptr, nullptr));
    EXPECT_TRUE(accepted.valid());
    duplicate = SocketHandle();
    EXPECT_FALSE(Connect(listening.port).valid());
}

} // namespace
} // namespace lanmo::platform
