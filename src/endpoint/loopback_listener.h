#pragma once

#include "platform/socket_handle.h"

#include <cstdint>
#include <string>
#include <utility>

namespace lanmo::endpoint {

// A listening TCP socket on 127.0.0.1, closed when the object goes.
class LoopbackListener {
public:
    LoopbackListener() = default;
    LoopbackListener(platform::SocketHandle socket, uint16_t port)
        : socket_(std::move(socket)), port_(port) {}

    bool valid() const { return socket_.valid(); }
    const platform::SocketHandle& socket() const { return socket_; }
    uint16_t port() const { return port_; }

private:
    platform::SocketHandle socket_;
    uint16_t port_ = 0;
};

struct ListenResult {
    LoopbackListener Listener; // valid when a port was bound
    std::string Error;         // why not, otherwise
};

// Binds and listens on 127.0.0.1 at startPort or the next port above it that
// can be bound. A port in use or refused is skipped; any other error ends the
// walk at once, as does running past 65535.
ListenResult ListenFromPort(uint16_t startPort);

} // namespace lanmo::endpoint
