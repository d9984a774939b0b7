#include "platform/loopback_socket.h"
#include "platform/socket_handle.h"
#include "platform/sockets.h"
#include "platform/win32/win32_error_text.h"

#include <type_traits>
#include <utility>

namespace lanmo::platform {

static_assert(std::is_same_v<NativeSocket, SOCKET> && kNoSocket == INVALID_SOCKET);

namespace {

constexpr int kBacklog = 128;
// Winsock's sockets are not inherited by child processes, as with
// SOCK_CLOEXEC; overlapped as socket() makes them.
constexpr DWORD kSocketFlags = WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT;

bool Start() {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

bool PortTaken(int error) {
    return error == WSAEADDRINUSE || error == WSAEACCES;
}

LoopbackSocket Failure(const char* step, std::uint16_t port, int error) {
    LoopbackSocket result;
    result.port = port;
    if (PortTaken(error)) {
        result.outcome = LoopbackBind::PortTaken;
        return result;
    }
    result.error = std::string(step) + " 127.0.0.1:" + std::to_string(port) + ": " +
                   win32::ErrorText(static_cast<unsigned long>(error));
    return result;
}

} // namespace

SocketLibrary::SocketLibrary() : started_(Start()) {}

SocketLibrary::SocketLibrary(const SocketLibrary&) : started_(Start()) {}

SocketLibrary& SocketLibrary::operator=(const SocketLibrary&) {
    if (!started_)
        started_ = Start();
    return *this;
}

SocketLibrary::~SocketLibrary() {
    if (started_)
        ::WSACleanup();
}

void SocketHandle::close() {
    if (socket_ != kNoSocket)
        ::closesocket(socket_);
    socket_ = kNoSocket;
}

SocketHandle SocketHandle::duplicate() const {
    if (socket_ == kNoSocket)
        return SocketHandle();
    WSAPROTOCOL_INFOW info;
    if (::WSADuplicateSocketW(socket_, ::GetCurrentProcessId(), &info) != 0)
        return SocketHandle();
    return SocketHandle(::WSASocketW(FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO,
                                     &info, 0, kSocketFlags));
}

LoopbackSocket ListenOnLoopback(std::uint16_t port) {
    // Started before the socket is made; the handle then holds a start of its own.
    const SocketLibrary winsock;
    if (!winsock.started()) {
        LoopbackSocket result;
        result.error = "Winsock did not start";
        return result;
    }
    SocketHandle socket(::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, kSocketFlags));
    if (!socket.valid())
        return Failure("socket for", port, ::WSAGetLastError());
    // Windows lets a socket with SO_REUSEADDR bind a port another socket
    // listens on and take its connections; exclusive use refuses that.
    const BOOL on = TRUE;
    ::setsockopt(socket.get(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on),
                 sizeof on);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = ::htons(port);
    address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return Failure("bind", port, ::WSAGetLastError());
    if (::listen(socket.get(), kBacklog) != 0)
        return Failure("listen on", port, ::WSAGetLastError());

    LoopbackSocket result;
    result.outcome = LoopbackBind::Listening;
    result.port = port;
    sockaddr_in bound{};
    int length = sizeof bound;
    if (::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&bound), &length) == 0)
        result.port = ::ntohs(bound.sin_port);
    result.socket = std::move(socket);
    return result;
}

} // namespace lanmo::platform
