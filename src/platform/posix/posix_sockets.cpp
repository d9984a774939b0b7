#include "platform/loopback_socket.h"
#include "platform/socket_handle.h"
#include "platform/sockets.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace lanmo::platform {
namespace {

constexpr int kBacklog = 128;

// The errors that mean "this port, not this machine".
bool PortTaken(int error) {
    return error == EADDRINUSE || error == EACCES;
}

LoopbackSocket Failure(const char* step, std::uint16_t port, int error) {
    LoopbackSocket result;
    result.port = port;
    if (PortTaken(error)) {
        result.outcome = LoopbackBind::PortTaken;
        return result;
    }
    result.error =
        std::string(step) + " 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(error);
    return result;
}

} // namespace

SocketLibrary::SocketLibrary() : started_(true) {}
SocketLibrary::SocketLibrary(const SocketLibrary&) : started_(true) {}
SocketLibrary& SocketLibrary::operator=(const SocketLibrary&) = default;
SocketLibrary::~SocketLibrary() = default;

void SocketHandle::close() {
    if (socket_ != kNoSocket)
        ::close(socket_);
    socket_ = kNoSocket;
}

SocketHandle SocketHandle::duplicate() const {
    return SocketHandle(socket_ == kNoSocket ? kNoSocket : ::fcntl(socket_, F_DUPFD_CLOEXEC, 0));
}

LoopbackSocket ListenOnLoopback(std::uint16_t port) {
    SocketHandle socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.valid())
        return Failure("socket for", port, errno);
    // Lets a restarted panel take its port back while old connections linger
    // in TIME_WAIT; a port another socket listens on still refuses the bind.
    const int on = 1;
    ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return Failure("bind", port, errno);
    // With SO_REUSEADDR on both sides Linux lets two sockets bind one port as
    // long as neither listens; the conflict then shows up here.
    if (::listen(socket.get(), kBacklog) != 0)
        return Failure("listen on", port, errno);

    LoopbackSocket result;
    result.outcome = LoopbackBind::Listening;
    result.port = port;
    // Port 0 asks the system for any free port; record the one it chose.
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&bound), &length) == 0)
        result.port = ntohs(bound.sin_port);
    result.socket = std::move(socket);
    return result;
}

} // namespace lanmo::platform
