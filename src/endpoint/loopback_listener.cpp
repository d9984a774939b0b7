#include "endpoint/loopback_listener.h"

#include "platform/loopback_socket.h"

namespace lanmo::endpoint {

ListenResult ListenFromPort(uint16_t startPort) {
    ListenResult result;
    for (uint32_t port = startPort; port <= 65535; ++port) {
        platform::LoopbackSocket attempt = platform::ListenOnLoopback(static_cast<uint16_t>(port));
        switch (attempt.outcome) {
        case platform::LoopbackBind::Listening:
            result.Listener = LoopbackListener(std::move(attempt.socket), attempt.port);
            return result;
        case platform::LoopbackBind::Failed:
            result.Error = std::move(attempt.error);
            return result;
        case platform::LoopbackBind::PortTaken:
            break;
        }
    }
    result.Error = "no free port on 127.0.0.1 from " + std::to_string(startPort) + " to 65535";
    return result;
}

} // namespace lanmo::endpoint
