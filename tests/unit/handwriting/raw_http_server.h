#pragma once

// A one-file HTTP peer on 127.0.0.1 for tests: records the exact bytes of
// each request and answers with a canned reply, or never answers.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

class RawHttpServer {
public:
    // `reply` is sent as is after a complete request; empty: never answer.
    explicit RawHttpServer(std::string reply)
        : RawHttpServer([reply](const std::string&) { return reply; }) {}
    // `answer` makes the reply from the request's bytes.
    explicit RawHttpServer(std::function<std::string(const std::string&)> answer)
        : answer_(std::move(answer)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 16);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawHttpServer() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }

    int port() const { return port_; }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int answered() const { return answered_; }
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Serve() {
        std::vector<int> idle; // connections kept open without an answer
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0)
                continue;
            const std::string request = ReadRequest(connection);
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            const std::string reply = answer_(request);
            if (reply.empty()) {
                idle.push_back(connection);
                continue;
            }
            send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(connection);
            ++answered_;
        }
        for (int connection : idle)
            close(connection);
    }

    std::string ReadRequest(int connection) {
        std::string data;
        char buffer[4096];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && !stop_) {
            const auto end = data.find("\r\n\r\n");
            if (end != std::string::npos) {
                std::size_t length = 0;
                const auto at = data.find("Content-Length: ");
                if (at != std::string::npos && at < end)
                    length = std::stoul(data.substr(at + 16));
                if (data.size() >= end + 4 + length)
                    break;
            }
            pollfd p{connection, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            data.append(buffer, static_cast<std::size_t>(got));
        }
        return data;
    }

    std::function<std::string(const std::string&)> answer_;
    std::atomic<int> answered_ = 0;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

// An HTTP/1.1 reply with the given status line and body.
inline std::string HttpReply(const std::string& status, const std::string& body,
                             const std::string& extraHeaders = "") {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

// A port on 127.0.0.1 that refuses connections: bound, never listening.
class RefusedPort {
public:
    RefusedPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~RefusedPort() { close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port on 127.0.0.1 whose connect never completes: a listener with a
// backlog of 0 whose accept queue is already full and never accepted. Linux
// drops every further SYN on it, so a client waits out its connect time-out.
class UnansweredConnectPort {
public:
    UnansweredConnectPort() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 0);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Fill the queue until a connect stays pending: from then on the
        // port hangs for everyone.
        for (int i = 0; i < 8 && !hangs_; ++i) {
            const int filler = socket(AF_INET, SOCK_STREAM, 0);
            fcntl(filler, F_SETFL, O_NONBLOCK);
            connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            fillers_.push_back(filler);
            pollfd p{filler, POLLOUT, 0};
            hangs_ = poll(&p, 1, 500) == 0;
        }
    }
    ~UnansweredConnectPort() {
        for (int filler : fillers_)
            close(filler);
        close(listener_);
    }
    UnansweredConnectPort(const UnansweredConnectPort&) = delete;
    UnansweredConnectPort& operator=(const UnansweredConnectPort&) = delete;

    // Whether the trick works on this machine: a connect stayed pending.
    bool hangs() const { return hangs_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int listener_ = -1;
    int port_ = 0;
    bool hangs_ = false;
    std::vector<int> fillers_;
};
