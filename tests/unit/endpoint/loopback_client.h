#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lanmo::endpoint::testing {

// Sends raw bytes to host:port and reads until the server closes the
// connection. Empty when the connection fails or the server keeps it open
// past the timeout (keep-alive would show up here).
std::optional<std::string> Exchange(const std::string& host, uint16_t port,
                                    const std::string& request, int timeoutSeconds = 20);

// Whether a TCP connection to host:port is accepted.
bool Connects(const std::string& host, uint16_t port);

// A connected client that sends nothing until it goes.
class OpenConnection {
public:
    OpenConnection(const std::string& host, uint16_t port);
    ~OpenConnection();
    OpenConnection(const OpenConnection&) = delete;
    OpenConnection& operator=(const OpenConnection&) = delete;
    bool connected() const { return fd_ >= 0; }
    void send(const std::string& bytes);
    // Everything the server sends until it closes; empty on a timeout.
    std::string readToEnd();

private:
    int fd_ = -1;
};

// Holds a listening socket on 127.0.0.1, as another program on the port would.
class HeldPort {
public:
    explicit HeldPort(uint16_t port);
    ~HeldPort();
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    // False when someone else already holds the port, which is as good.
    bool ours() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A port p with p, p+1, ... p+count-1 all free at the time of the call.
uint16_t FreePortRun(int count);

struct Reply {
    std::string StatusLine;
    std::string Headers; // raw header block, lines ending in CRLF
    std::string Body;
};
std::optional<Reply> SplitReply(const std::string& raw);
std::optional<std::string> Header(const Reply& reply, const std::string& name);

} // namespace lanmo::endpoint::testing
