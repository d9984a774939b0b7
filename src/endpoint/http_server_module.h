#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct MHD_Daemon;

namespace lanmo::platform {
class SystemServices;
}

namespace lanmo::endpoint {

// The loopback presence endpoint: an HTTP server on 127.0.0.1 that tells a
// local web page the panel is running. Owned by the application; started
// once with Server_Active and stopped by Server_Deactive or destruction.
class TDataModuleHTTPServer {
public:
    // Connection threads beyond this are refused by the HTTP library.
    static constexpr unsigned kMaxThreads = 100;

    // With system services, Server_Active first asks for the firewall
    // exception of our executable (nothing to do on Linux). The services
    // must outlive the module.
    explicit TDataModuleHTTPServer(platform::SystemServices* system = nullptr);
    ~TDataModuleHTTPServer();
    TDataModuleHTTPServer(const TDataModuleHTTPServer&) = delete;
    TDataModuleHTTPServer& operator=(const TDataModuleHTTPServer&) = delete;

    // Listens at BindPort or the next port above it that can be bound.
    // Returns false, with errorText() saying why, when no port from BindPort
    // to 65535 is free or any other error stops the start.
    bool Server_Active(uint16_t BindPort);
    // Stops listening and waits for the connection threads to end.
    void Server_Deactive();
    void DataModuleDestroy();

    bool active() const { return daemon_ != nullptr; }
    // The port bound by the last successful Server_Active; 0 before.
    uint16_t port() const { return port_; }
    const std::string& errorText() const { return error_; }

private:
    struct DaemonStop {
        void operator()(MHD_Daemon* daemon) const;
    };
    platform::SystemServices* system_;
    std::unique_ptr<MHD_Daemon, DaemonStop> daemon_;
    uint16_t port_ = 0;
    std::string error_;
};

} // namespace lanmo::endpoint
