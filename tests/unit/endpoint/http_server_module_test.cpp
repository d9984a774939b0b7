#include "endpoint/http_server_module.h"
#include "loopback_client.h"
#include "platform/system_services.h"

#include "build_config.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <memory>
#include <net/if.h>
#include <netdb.h>
#include <regex>
#include <thread>
#include <vector>

namespace lanmo::endpoint {
namespace {

using testing::Connects;
using testing::Exchange;
using testing::FreePortRun;
using testing::Header;
using testing::HeldPort;
using testing::OpenConnection;
using testing::SplitReply;

const std::string kLoopback = "127.0.0.1";

class Endpoint : public ::testing::Test {
protected:
    void SetUp() override {
        const uint16_t start = FreePortRun(1);
        ASSERT_NE(start, 0);
        ASSERT_TRUE(server.Server_Active(start)) << server.errorText();
        ASSERT_GE(server.port(), start);
    }

    TDataModuleHTTPServer server;
};

struct RequestCase {
    const char* name;
    std::string request;
    bool answersScript;
};

TEST_F(Endpoint, AnswersOnlyGetKeyWithThePresenceScript) {
    const std::string script = std::string("var tovaKey=") + config::kEndpointKey + ";";
    ASSERT_TRUE(std::regex_match(script, std::regex("var tovaKey=[0-9]{3};")));
    ASSERT_EQ(script.size(), 16u);

    const std::vector<RequestCase> cases = {
        {"plain GET", "GET /Key HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", true},
        {"HTTP/1.0", "GET /Key HTTP/1.0\r\n\r\n", true},
        {"query ignored", "GET /Key?v=2&x HTTP/1.1\r\nHost: a\r\n\r\n", true},
        {"empty query", "GET /Key? HTTP/1.1\r\nHost: a\r\n\r\n", true},
        {"lower-case method", "get /Key HTTP/1.1\r\nHost: a\r\n\r\n", true},
        {"percent-encoded document", "GET /%4Bey HTTP/1.1\r\nHost: a\r\n\r\n", true},
        {"lower-case k", "GET /key HTTP/1.1\r\nHost: a\r\n\r\n", false},
        {"trailing slash", "GET /Key/ HTTP/1.1\r\nHost: a\r\n\r\n", false},
        {"root", "GET / HTTP/1.1\r\nHost: a\r\n\r\n", false},
        {"longer path", "GET /KeyX HTTP/1.1\r\nHost: a\r\n\r\n", false},
        {"encoded query mark", "GET /Key%3F HTTP/1.1\r\nHost: a\r\n\r\n", false},
        {"POST with body",
         "POST /Key HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\n\r\na=1&b",
         false},
        {"HEAD", "HEAD /Key HTTP/1.1\r\nHost: a\r\n\r\n", false},
        {"other method", "DELETE /Key HTTP/1.1\r\nHost: a\r\n\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reading to end of stream also proves the server closed the
        // connection on its own: keep-alive would run into the timeout.
        const auto raw = Exchange(kLoopback, server.port(), c.request);
        ASSERT_TRUE(raw.has_value()) << "no reply, or the connection was kept open";
        const auto reply = SplitReply(*raw);
        ASSERT_TRUE(reply.has_value()) << *raw;
        EXPECT_EQ(reply->StatusLine.substr(0, 7), "HTTP/1.") << reply->StatusLine;
        EXPECT_EQ(reply->StatusLine.substr(8), " 200 OK");
        EXPECT_FALSE(Header(*reply, "Content-Type").has_value()) << reply->Headers;
        const std::string expected = c.answersScript ? script : "";
        EXPECT_EQ(reply->Body, expected);
        EXPECT_EQ(Header(*reply, "Content-Length").value_or("missing"),
                  std::to_string(expected.size()));
        // HEAD gets the length of an empty answer and no body either way.
    }
}

TEST_F(Endpoint, MalformedRequestsDoNotStopTheServer) {
    const std::vector<std::string> garbage = {
        "\x01\x02\x03 garbage\r\n\r\n",
        "GET\r\n\r\n",
        "GET /Key\r\n\r\n",
        "GET /Key HTTP/9.9 extra\r\n\r\n",
        "GET /Key HTTP/1.1\r\nBroken header line\r\n\r\n",
        std::string(20000, 'A') + "\r\n\r\n",
    };
    for (const auto& request : garbage)
        (void)Exchange(kLoopback, server.port(), request, 5);
    EXPECT_TRUE(Connects(kLoopback, server.port())); // connect, then hang up without a word
    const auto raw = Exchange(kLoopback, server.port(), "GET /Key HTTP/1.1\r\nHost: a\r\n\r\n");
    ASSERT_TRUE(raw.has_value());
    const auto reply = SplitReply(*raw);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->Body.size(), 16u);
}

TEST_F(Endpoint, ServesManyConnectionsAtOnce) {
    std::vector<std::unique_ptr<std::string>> replies;
    std::vector<std::thread> clients;
    for (int i = 0; i < 40; ++i) {
        replies.push_back(std::make_unique<std::string>());
        clients.emplace_back([this, out = replies.back().get()] {
            *out = Exchange(kLoopback, server.port(), "GET /Key HTTP/1.1\r\nHost: a\r\n\r\n")
                       .value_or("");
        });
    }
    for (auto& client : clients)
        client.join();
    for (const auto& reply : replies)
        EXPECT_NE(reply->find("\r\n\r\nvar tovaKey="), std::string::npos) << *reply;
}

// The threads of this process: the server's connection threads among them.
std::size_t Threads() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// A client has its answer a moment before the connection's thread has ended
// and told the listener, which frees the slot when it next wakes: a request
// sent in between is turned away by a server that works. Waits until the
// threads have ended, then gives the listener time to wake for them (the
// fault this guards against is a listener that never wakes for them).
void AwaitEndedConnections(std::size_t idleThreads) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Threads() > idleThreads && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(Threads(), idleThreads) << "connection threads never ended";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

TEST_F(Endpoint, AnswersAgainAfterEveryThreadWasBusy) {
    // Every connection thread busy at once, then all of them done: the
    // server must notice the freed slots by itself and take the next request
    // instead of turning it away as if the crowd were still there.
    const std::size_t idle = Threads();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        AwaitEndedConnections(idle); // the last round's request's
        std::vector<std::unique_ptr<OpenConnection>> crowd;
        for (unsigned i = 0; i < TDataModuleHTTPServer::kMaxThreads; ++i) {
            crowd.push_back(std::make_unique<OpenConnection>(kLoopback, server.port()));
            ASSERT_TRUE(crowd.back()->connected());
        }
        for (auto& client : crowd)
            client->send("GET /Key HTTP/1.1\r\nHost: a\r\n\r\n");
        for (auto& client : crowd)
            EXPECT_NE(client->readToEnd().find("var tovaKey="), std::string::npos);
        crowd.clear();
        AwaitEndedConnections(idle);
        const auto raw = Exchange(kLoopback, server.port(), "GET /Key HTTP/1.1\r\nHost: a\r\n\r\n");
        ASSERT_TRUE(raw.has_value());
        EXPECT_NE(raw->find("var tovaKey="), std::string::npos) << "turned away: " << *raw;
    }
}

TEST_F(Endpoint, IdleConnectionsDoNotHoldTheEndpoint) {
    std::vector<std::unique_ptr<OpenConnection>> idle;
    for (unsigned i = 0; i < TDataModuleHTTPServer::kMaxThreads; ++i) {
        idle.push_back(std::make_unique<OpenConnection>(kLoopback, server.port()));
        ASSERT_TRUE(idle.back()->connected());
    }
    // They say nothing and stay open; once they have timed out, a page is
    // answered again: within a few seconds, so the wait allows four times as much.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string reply;
    while (reply.find("var tovaKey=") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        reply = Exchange(kLoopback, server.port(), "GET /Key HTTP/1.1\r\nHost: a\r\n\r\n", 5)
                    .value_or("");
    EXPECT_NE(reply.find("var tovaKey="), std::string::npos) << "still held by idle clients";
}

TEST_F(Endpoint, IsNotReachableOnOtherLocalAddresses) {
    // 127.0.0.2 reaches the loopback interface too, but not our bound address.
    std::vector<std::string> others = {"127.0.0.2", "::1"};
    ifaddrs* list = nullptr;
    ASSERT_EQ(getifaddrs(&list), 0);
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr ||
            (entry->ifa_addr->sa_family != AF_INET && entry->ifa_addr->sa_family != AF_INET6))
            continue;
        char host[NI_MAXHOST];
        const socklen_t length =
            entry->ifa_addr->sa_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        if (getnameinfo(entry->ifa_addr, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) ==
                0 &&
            kLoopback != host)
            others.emplace_back(host);
    }
    freeifaddrs(list);
    ASSERT_TRUE(Connects(kLoopback, server.port()));
    for (const auto& address : others) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(Connects(address, server.port()));
    }
}

TEST_F(Endpoint, StopsListeningWhenDeactivatedAndStartsOnlyOnce) {
    const uint16_t bound = server.port();
    EXPECT_TRUE(server.Server_Active(bound + 1)) << "a second start keeps the first port";
    EXPECT_EQ(server.port(), bound);
    server.Server_Deactive();
    EXPECT_FALSE(server.active());
    EXPECT_FALSE(Connects(kLoopback, bound));
    server.Server_Deactive(); // harmless twice, and again from the destructor
}

TEST(EndpointLifetime, DestructionStopsTheListener) {
    const uint16_t start = FreePortRun(1);
    ASSERT_NE(start, 0);
    uint16_t bound = 0;
    {
        TDataModuleHTTPServer server;
        EXPECT_EQ(server.port(), 0);
        ASSERT_TRUE(server.Server_Active(start));
        bound = server.port();
        ASSERT_TRUE(Connects(kLoopback, bound));
    }
    EXPECT_FALSE(Connects(kLoopback, bound));
}

// Records the calls the endpoint makes of the platform.
class RecordingSystem : public platform::SystemServices {
public:
    void RegisterUrlProtocol(std::string_view, const std::filesystem::path&) override {}
    void RaiseProcessPriority() override {}
    void AddFirewallException(const std::filesystem::path& executablePath) override {
        exceptionFor = executablePath;
        portFreeAtThatTime = HeldPort(firstPort).ours();
    }
    void OpenInShell(std::string_view) override {}
    std::filesystem::path OwnExecutablePath() override { return "/opt/lanmo/lanmo"; }

    uint16_t firstPort = 0;
    std::filesystem::path exceptionFor;
    bool portFreeAtThatTime = false;
};

TEST(EndpointLifetime, AsksForTheFirewallExceptionBeforeListening) {
    RecordingSystem system;
    system.firstPort = FreePortRun(1);
    ASSERT_NE(system.firstPort, 0);
    TDataModuleHTTPServer server(&system);
    ASSERT_TRUE(server.Server_Active(system.firstPort));
    EXPECT_EQ(system.exceptionFor, "/opt/lanmo/lanmo");
    EXPECT_TRUE(system.portFreeAtThatTime);
}

TEST(EndpointPortWalk, SkipsPortsHeldByOthers) {
    for (int held = 0; held <= 2; ++held) {
        SCOPED_TRACE(held);
        const uint16_t first = FreePortRun(held + 1);
        ASSERT_NE(first, 0);
        std::vector<std::unique_ptr<HeldPort>> holders;
        for (int i = 0; i < held; ++i) {
            holders.push_back(std::make_unique<HeldPort>(static_cast<uint16_t>(first + i)));
            ASSERT_TRUE(holders.back()->ours());
        }
        TDataModuleHTTPServer server;
        ASSERT_TRUE(server.Server_Active(first)) << server.errorText();
        EXPECT_EQ(server.port(), first + held);
        const auto raw = Exchange(kLoopback, server.port(), "GET /Key HTTP/1.0\r\n\r\n");
        ASSERT_TRUE(raw.has_value());
        EXPECT_NE(raw->find("var tovaKey="), std::string::npos);
    }
}

TEST(EndpointPortWalk, FromTheDefaultPort) {
    // A panel running on this machine may hold these; then there is nothing
    // to learn here that the test above does not already show.
    for (uint16_t port = 6226; port <= 6228; ++port) {
        if (!HeldPort(port).ours())
            GTEST_SKIP() << "port " << port << " is in use on this machine";
    }
    HeldPort first(6226);
    HeldPort second(6227);
    ASSERT_TRUE(first.ours() && second.ours());
    TDataModuleHTTPServer server;
    ASSERT_TRUE(server.Server_Active(6226)) << server.errorText();
    EXPECT_EQ(server.port(), 6228);
}

TEST(EndpointPortWalk, StopsAfterTheLastPort) {
    // Held here or by someone else: either way neither can be bound.
    HeldPort last(65535);
    HeldPort beforeLast(65534);
    TDataModuleHTTPServer server;
    EXPECT_FALSE(server.Server_Active(65534));
    EXPECT_FALSE(server.active());
    EXPECT_NE(server.errorText().find("no free port"), std::string::npos) << server.errorText();
}

} // namespace
} // namespace lanmo::endpoint
