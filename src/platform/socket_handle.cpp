#include "platform/socket_handle.h"

#include <utility>

namespace lanmo::platform {

SocketHandle::SocketHandle(SocketHandle&& other) noexcept
    : socket_(std::exchange(other.socket_, kNoSocket)) {}

SocketHandle& SocketHandle::operator=(SocketHandle&& other) noexcept {
    if (this != &other) {
        close();
        socket_ = std::exchange(other.socket_, kNoSocket);
    }
    return *this;
}

SocketHandle::~SocketHandle() {
    close();
}

NativeSocket SocketHandle::release() {
    return std::exchange(socket_, kNoSocket);
}

} // namespace lanmo::platform
