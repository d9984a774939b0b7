// Runs the loopback endpoint alone so that load tools can be pointed at it.
// Usage: lanmo-endpoint-bench [start-port]. Prints "port N" once listening and
// serves until SIGTERM or SIGINT.
#include "endpoint/http_server_module.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const long start = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 6226;
    if (start < 1 || start > 65535) {
        std::fprintf(stderr, "start port must be 1 to 65535\n");
        return 2;
    }
    // Blocked before the server's threads exist, so only sigwait sees them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    lanmo::endpoint::TDataModuleHTTPServer server;
    if (!server.Server_Active(static_cast<uint16_t>(start))) {
        std::fprintf(stderr, "%s\n", server.errorText().c_str());
        return 1;
    }
    std::printf("port %u\n", static_cast<unsigned>(server.port()));
    std::fflush(stdout);
    int received = 0;
    sigwait(&stop, &received);
    server.Server_Deactive();
    return 0;
}
