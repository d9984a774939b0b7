#pragma once

#include "platform/socket_handle.h"

#include <cstdint>
#include <string>

namespace lanmo::platform {

enum class LoopbackBind {
    Listening,
    PortTaken, // in use, or refused to us: another port may do
    Failed,    // anything else: another port would fail alike
};

struct LoopbackSocket {
    LoopbackBind outcome = LoopbackBind::Failed;
    SocketHandle socket;    // listening, when the outcome says so
    std::uint16_t port = 0; // the port bound; the system's choice for port 0
    std::string error;      // what failed, when Failed
};

// A TCP socket listening on 127.0.0.1:port that no other socket can take
// from it while it listens, and that a restarted program can bind again
// while old connections linger.
LoopbackSocket ListenOnLoopback(std::uint16_t port);

} // namespace lanmo::platform
