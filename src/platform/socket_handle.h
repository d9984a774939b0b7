#pragma once

#include <cstdint>

namespace lanmo::platform {

// The system's socket: a file descriptor, or a Winsock SOCKET (an unsigned
// pointer-sized handle) on Windows. Either fits here.
#ifdef _WIN32
using NativeSocket = std::uintptr_t;
inline constexpr NativeSocket kNoSocket = ~NativeSocket(0);
#else
using NativeSocket = int;
inline constexpr NativeSocket kNoSocket = -1;
#endif

// Keeps the system's socket library started while it lives (Winsock's
// WSAStartup, counted by the system; nothing to do elsewhere).
class SocketLibrary {
public:
    SocketLibrary();
    SocketLibrary(const SocketLibrary& other);
    SocketLibrary& operator=(const SocketLibrary& other);
    ~SocketLibrary();

    bool started() const { return started_; }

private:
    bool started_ = false;
};

// One socket, closed when the object goes.
class SocketHandle {
public:
    SocketHandle() = default;
    explicit SocketHandle(NativeSocket socket) : socket_(socket) {}
    SocketHandle(SocketHandle&& other) noexcept;
    SocketHandle& operator=(SocketHandle&& other) noexcept;
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    ~SocketHandle();

    bool valid() const { return socket_ != kNoSocket; }
    NativeSocket get() const { return socket_; }
    // Hands the socket to a new owner, which closes it from then on.
    NativeSocket release();
    // A second handle to the same socket, not inherited by child processes;
    // invalid when the system refuses.
    SocketHandle duplicate() const;

private:
    void close();

    SocketLibrary library_; // declared first: outlives the socket
    NativeSocket socket_ = kNoSocket;
};

} // namespace lanmo::platform
