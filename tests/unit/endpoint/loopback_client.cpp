#include "loopback_client.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <random>
#include <strings.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace lanmo::endpoint::testing {
namespace {

int ConnectTo(const std::string& host, uint16_t port, int timeoutSeconds) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        timeval timeout{timeoutSeconds, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        if (::connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

bool CanListen(uint16_t port) {
    HeldPort probe(port);
    return probe.ours();
}

} // namespace

std::optional<std::string> Exchange(const std::string& host, uint16_t port,
                                    const std::string& request, int timeoutSeconds) {
    const int fd = ConnectTo(host, port, timeoutSeconds);
    if (fd < 0)
        return std::nullopt;
    size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    std::string reply;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0)
            break;
        if (n < 0) {
            const bool reset = errno == ECONNRESET;
            ::close(fd);
            if (reset && !reply.empty())
                return reply;
            return std::nullopt;
        }
        reply.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return reply;
}

bool Connects(const std::string& host, uint16_t port) {
    const int fd = ConnectTo(host, port, 5);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

OpenConnection::OpenConnection(const std::string& host, uint16_t port)
    : fd_(ConnectTo(host, port, 5)) {}

void OpenConnection::send(const std::string& bytes) {
    if (fd_ >= 0)
        (void)::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

std::string OpenConnection::readToEnd() {
    std::string reply;
    char buffer[4096];
    ssize_t n = 0;
    while (fd_ >= 0 && (n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0)
        reply.append(buffer, static_cast<size_t>(n));
    return n == 0 ? reply : std::string();
}

OpenConnection::~OpenConnection() {
    if (fd_ >= 0)
        ::close(fd_);
}

HeldPort::HeldPort(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 4) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

HeldPort::~HeldPort() {
    if (fd_ >= 0)
        ::close(fd_);
}

uint16_t FreePortRun(int count) {
    // Below the usual ephemeral range, so outgoing connections of other
    // programs do not wander into it.
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> base(20000, 30000);
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto first = static_cast<uint16_t>(base(random));
        bool free = true;
        for (int i = 0; i < count && free; ++i)
            free = CanListen(static_cast<uint16_t>(first + i));
        if (free)
            return first;
    }
    return 0;
}

std::optional<Reply> SplitReply(const std::string& raw) {
    const auto lineEnd = raw.find("\r\n");
    const auto headEnd = raw.find("\r\n\r\n");
    if (lineEnd == std::string::npos || headEnd == std::string::npos)
        return std::nullopt;
    Reply reply;
    reply.StatusLine = raw.substr(0, lineEnd);
    reply.Headers = raw.substr(lineEnd + 2, headEnd + 2 - (lineEnd + 2));
    reply.Body = raw.substr(headEnd + 4);
    return reply;
}

std::optional<std::string> Header(const Reply& reply, const std::string& name) {
    size_t start = 0;
    while (start < reply.Headers.size()) {
        const auto end = reply.Headers.find("\r\n", start);
        const std::string line = reply.Headers.substr(start, end - start);
        const auto colon = line.find(':');
        if (colon != std::string::npos && colon == name.size() &&
            strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
            auto value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return std::nullopt;
}

} // namespace lanmo::endpoint::testing
