#include "endpoint/loopback_listener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace lanmo::endpoint {
namespace {

constexpr int kBacklog = 128;

// The errors that mean "this port, not this machine": move on to the next.
bool CannotBind(int error) {
    return error == EADDRINUSE || error == EACCES;
}

std::string Describe(const char* step, uint16_t port, int error) {
    return std::string(step) + " 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(error);
}

enum class Attempt { Bound, PortTaken, Failed };

Attempt TryPort(uint16_t port, LoopbackListener& out, std::string& error) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = Describe("socket for", port, errno);
        return Attempt::Failed;
    }
    LoopbackListener guard(fd, port);
    // Lets a restarted panel take its port back while old connections linger
    // in TIME_WAIT; a port another socket listens on still refuses the bind.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int bindError = errno;
        if (CannotBind(bindError))
            return Attempt::PortTaken;
        error = Describe("bind", port, bindError);
        return Attempt::Failed;
    }
    // With SO_REUSEADDR on both sides Linux lets two sockets bind one port as
    // long as neither listens; the conflict then shows up here.
    if (::listen(fd, kBacklog) != 0) {
        const int listenError = errno;
        if (CannotBind(listenError))
            return Attempt::PortTaken;
        error = Describe("listen on", port, listenError);
        return Attempt::Failed;
    }
    // Port 0 asks the system for any free port; record the one it chose.
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
        guard = LoopbackListener(guard.release(), ntohs(bound.sin_port));
    out = std::move(guard);
    return Attempt::Bound;
}

} // namespace

LoopbackListener::LoopbackListener(LoopbackListener&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), port_(other.port_) {}

LoopbackListener& LoopbackListener::operator=(LoopbackListener&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        port_ = other.port_;
    }
    return *this;
}

LoopbackListener::~LoopbackListener() {
    if (fd_ >= 0)
        ::close(fd_);
}

int LoopbackListener::release() {
    return std::exchange(fd_, -1);
}

ListenResult ListenFromPort(uint16_t startPort) {
    ListenResult result;
    for (uint32_t port = startPort; port <= 65535; ++port) {
        switch (TryPort(static_cast<uint16_t>(port), result.Listener, result.Error)) {
        case Attempt::Bound:
            return result;
        case Attempt::Failed:
            return result;
        case Attempt::PortTaken:
            break;
        }
    }
    result.Error = "no free port on 127.0.0.1 from " + std::to_string(startPort) + " to 65535";
    return result;
}

} // namespace lanmo::endpoint
