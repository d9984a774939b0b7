#pragma once

// An SMTP peer on 127.0.0.1 that breaks in one of three ways: it refuses the
// session in its greeting; it takes the envelope and DATA, reads part of the
// message, holds the connection until released and then drops it; or it
// accepts the connection and never says a word.
#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace lanmo::faults {

class BreakingSmtpPeer {
public:
    enum class Fault { RefuseInGreeting, DropInsideMessage, NeverGreet };
    // Bytes of the message read before the peer stops reading.
    static constexpr std::size_t kPartRead = 64 * 1024;

    explicit BreakingSmtpPeer(Fault fault) : fault_(fault) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~BreakingSmtpPeer() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }
    BreakingSmtpPeer(const BreakingSmtpPeer&) = delete;
    BreakingSmtpPeer& operator=(const BreakingSmtpPeer&) = delete;

    int port() const { return port_; }
    // Part of the message has been read; the connection waits for Release.
    bool holding() const { return holding_; }
    bool connected() const { return connected_; }
    void Release() { released_ = true; }

private:
    void Serve() {
        int connection = -1;
        while (!stop_ && connection < 0) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 50) > 0)
                connection = accept(listener_, nullptr, nullptr);
        }
        if (connection < 0)
            return;
        connected_ = true;
        if (fault_ == Fault::NeverGreet) {
            while (!stop_)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else if (fault_ == Fault::RefuseInGreeting) {
            Send(connection, "554 5.3.2 No mail service here\r\n");
            std::string line;
            if (ReadLine(connection, line) && Verb(line) == "QUIT")
                Send(connection, "221 Bye\r\n");
        } else {
            Send(connection, "220 peer ESMTP\r\n");
            std::string line;
            while (ReadLine(connection, line)) {
                const std::string verb = Verb(line);
                if (verb == "EHLO" || verb == "HELO")
                    Send(connection, "250 peer\r\n");
                else if (verb == "MAIL" || verb == "RCPT")
                    Send(connection, "250 OK\r\n");
                else if (verb == "DATA") {
                    Send(connection, "354 Go ahead\r\n");
                    holding_ = ReadPartOfTheMessage(connection);
                    break;
                } else
                    Send(connection, "502 Not here\r\n");
            }
            while (holding_ && !released_ && !stop_)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        close(connection); // with unread data: the client sees a reset
    }

    static std::string Verb(const std::string& line) {
        std::string verb = line.substr(0, 4);
        for (char& c : verb)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return verb;
    }
    static void Send(int connection, const std::string& text) {
        send(connection, text.data(), text.size(), MSG_NOSIGNAL);
    }
    // Waits at most 20 s for data; false when none came or the peer left.
    bool Receive(int connection) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        char chunk[4096];
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            pollfd p{connection, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t got = recv(connection, chunk, sizeof chunk, 0);
            if (got <= 0)
                return false;
            buffer_.append(chunk, static_cast<std::size_t>(got));
            return true;
        }
        return false;
    }
    bool ReadLine(int connection, std::string& line) {
        std::size_t end;
        while ((end = buffer_.find("\r\n")) == std::string::npos) {
            if (!Receive(connection))
                return false;
        }
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return true;
    }
    // True once kPartRead bytes of the message are in.
    bool ReadPartOfTheMessage(int connection) {
        while (buffer_.size() < kPartRead) {
            if (!Receive(connection))
                return false;
        }
        return true;
    }

    Fault fault_;
    int listener_ = -1;
    int port_ = 0;
    std::string buffer_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> connected_ = false;
    std::atomic<bool> holding_ = false;
    std::atomic<bool> released_ = false;
    std::thread thread_;
};

} // namespace lanmo::faults
