#pragma once

#include <cstdint>
#include <string>

namespace lanmo::endpoint {

// A listening TCP socket on 127.0.0.1, closed when the object goes.
class LoopbackListener {
public:
    LoopbackListener() = default;
    LoopbackListener(int fd, uint16_t port) : fd_(fd), port_(port) {}
    LoopbackListener(LoopbackListener&& other) noexcept;
    LoopbackListener& operator=(LoopbackListener&& other) noexcept;
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    ~LoopbackListener();

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    uint16_t port() const { return port_; }
    // Hands the socket to a new owner, which closes it from then on.
    int release();

private:
    int fd_ = -1;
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
