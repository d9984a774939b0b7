#include "endpoint/http_server_module.h"

#include "endpoint/command_get.h"
#include "endpoint/loopback_listener.h"
#include "platform/system_services.h"

#include <microhttpd.h>
#include <type_traits>

namespace lanmo::endpoint {
namespace {

// The listening socket goes to the daemon through a variadic argument: its
// type must be the daemon's exactly (a SOCKET on Windows, an fd elsewhere).
static_assert(std::is_same_v<MHD_socket, platform::NativeSocket>);

// Marks a connection whose headers have been seen, so that the answer is
// queued only once any request body has been read past.
char gHeadersSeen;

constexpr size_t kConnectionStack = 256 * 1024;
// A connection that sends nothing for this long is closed: a probing page
// sends its request at once, and idle clients must not hold every slot.
constexpr unsigned kIdleTimeoutSeconds = 5;

MHD_Result QueueAnswer(MHD_Connection* connection, const TResponseInfo& answer) {
    MHD_Response* response = MHD_create_response_from_buffer(
        answer.ContentText.size(), const_cast<char*>(answer.ContentText.data()),
        MHD_RESPMEM_MUST_COPY);
    if (response == nullptr)
        return MHD_NO;
    // Every response closes its connection: a probing page makes one request.
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = MHD_queue_response(connection, answer.ResponseNo, response);
    MHD_destroy_response(response);
    return queued;
}

MHD_Result OnRequest(void* /*cls*/, MHD_Connection* connection, const char* url, const char* method,
                     const char* /*version*/, const char* /*uploadData*/, size_t* uploadDataSize,
                     void** connectionState) {
    if (*connectionState == nullptr) {
        *connectionState = &gHeadersSeen;
        return MHD_YES;
    }
    if (*uploadDataSize != 0) {
        *uploadDataSize = 0; // a body is read and dropped
        return MHD_YES;
    }
    // The library hands over the path already percent-decoded and without
    // its query part.
    const TRequestInfo request = MakeRequestInfo(method, url);
    TResponseInfo answer;
    HTTPServerCommandGet(request, answer);
    return QueueAnswer(connection, answer);
}

} // namespace

void TDataModuleHTTPServer::DaemonStop::operator()(MHD_Daemon* daemon) const {
    MHD_stop_daemon(daemon);
}

TDataModuleHTTPServer::TDataModuleHTTPServer(platform::SystemServices* system) : system_(system) {}

TDataModuleHTTPServer::~TDataModuleHTTPServer() {
    DataModuleDestroy();
}

void TDataModuleHTTPServer::DataModuleDestroy() {
    Server_Deactive();
}

bool TDataModuleHTTPServer::Server_Active(uint16_t BindPort) {
    if (daemon_)
        return true; // started once per process, never rebound
    error_.clear();
    if (system_ != nullptr)
        system_->AddFirewallException(system_->OwnExecutablePath()); // outcome not used

    ListenResult listening = ListenFromPort(BindPort);
    if (!listening.Listener.valid()) {
        error_ = std::move(listening.Error);
        return false;
    }
    const uint16_t boundPort = listening.Listener.port();
    // The daemon closes the socket it is given when it stops; whether it does
    // so when it fails to start differs between versions, so it gets a
    // duplicate and ours is closed here either way: never closed twice.
    platform::SocketHandle forDaemon = listening.Listener.socket().duplicate();
    if (!forDaemon.valid()) {
        error_ = "cannot hand over the socket of 127.0.0.1:" + std::to_string(boundPort);
        return false;
    }
    // ITC: a finished connection thread wakes the listener so its slot is
    // freed at once; without it, after a burst that filled every slot the
    // listener turned new clients away until something else woke it.
    // A thread needs little stack here; the default 8 MiB per connection
    // only slows thread creation, which every request pays.
    MHD_Daemon* daemon = MHD_start_daemon(
        MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL |
            MHD_USE_ITC,
        0, nullptr, nullptr, &OnRequest, nullptr, MHD_OPTION_LISTEN_SOCKET, forDaemon.release(),
        MHD_OPTION_CONNECTION_LIMIT, kMaxThreads, MHD_OPTION_CONNECTION_TIMEOUT,
        kIdleTimeoutSeconds, MHD_OPTION_THREAD_STACK_SIZE, kConnectionStack, MHD_OPTION_END);
    if (daemon == nullptr) {
        error_ = "the HTTP server did not start on 127.0.0.1:" + std::to_string(boundPort);
        return false;
    }
    daemon_.reset(daemon);
    port_ = boundPort;
    return true;
}

void TDataModuleHTTPServer::Server_Deactive() {
    daemon_.reset();
}

} // namespace lanmo::endpoint
