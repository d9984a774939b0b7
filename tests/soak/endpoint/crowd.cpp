#include "crowd.h"

#include "loopback_client.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace lanmo::soak {
namespace {

using Clock = std::chrono::steady_clock;

enum class Phase { Idle, Connecting, Sending, Reading, Stalling };

struct Client {
    int fd = -1;
    const Errand* errand = nullptr;
    Phase phase = Phase::Idle;
    std::size_t sent = 0;
    std::string reply;
    Clock::time_point deadline;
    Clock::time_point stallUntil;
};

class Crowd {
public:
    Crowd(const CrowdPlan& plan, const std::vector<Errand>& errands)
        : plan_(plan), errands_(errands), random_(plan.seed), clients_(plan.clients) {
        std::vector<int> weights;
        for (const Errand& errand : errands_)
            weights.push_back(errand.weight);
        pick_ = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
    }

    CrowdTally Run() {
        start_ = Clock::now();
        const auto end = start_ + plan_.duration;
        tally_.rightPerWindow.assign(
            static_cast<std::size_t>((plan_.duration + plan_.connectionDeadline) / plan_.window) +
                1,
            0);
        std::vector<pollfd> polls;
        std::vector<Client*> polled;
        for (;;) {
            const auto now = Clock::now();
            const bool opening = now < end;
            polls.clear();
            polled.clear();
            for (Client& client : clients_) {
                if (client.phase == Phase::Idle && opening)
                    Start(client);
                Expire(client, now);
                if (const short events = Wants(client)) {
                    polls.push_back({client.fd, events, 0});
                    polled.push_back(&client);
                }
            }
            if (!opening && polled.empty() && AllIdle())
                break;
            if (::poll(polls.data(), polls.size(), 20) < 0 && errno != EINTR)
                break;
            for (std::size_t i = 0; i < polls.size(); ++i) {
                if (polls[i].revents != 0)
                    Advance(*polled[i]);
            }
        }
        return tally_;
    }

private:
    bool AllIdle() const {
        for (const Client& client : clients_) {
            if (client.phase != Phase::Idle)
                return false;
        }
        return true;
    }

    static short Wants(const Client& client) {
        switch (client.phase) {
        case Phase::Connecting:
        case Phase::Sending:
            return POLLOUT;
        case Phase::Reading:
            return POLLIN;
        case Phase::Idle:
        case Phase::Stalling:
            return 0;
        }
        return 0;
    }

    void Start(Client& client) {
        client = Client{};
        client.errand = &errands_[pick_(random_)];
        client.deadline = Clock::now() + plan_.connectionDeadline;
        client.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (client.fd < 0) {
            Finish(client, false);
            return;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(plan_.port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(client.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            Connected(client);
        else if (errno == EINPROGRESS)
            client.phase = Phase::Connecting;
        else
            Finish(client, false);
    }

    void Connected(Client& client) {
        if (client.errand->kind == Errand::Kind::HangUp) {
            Finish(client, true);
            return;
        }
        client.phase = Phase::Sending;
        Send(client);
    }

    void Send(Client& client) {
        const std::string& request = client.errand->request;
        while (client.sent < request.size()) {
            const ssize_t n = ::send(client.fd, request.data() + client.sent,
                                     request.size() - client.sent, MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                return;
            if (n <= 0) {
                Finish(client, false);
                return;
            }
            client.sent += static_cast<std::size_t>(n);
        }
        switch (client.errand->kind) {
        case Errand::Kind::Stall: {
            std::uniform_int_distribution<long> stall(0, plan_.longestStall.count());
            client.stallUntil = Clock::now() + std::chrono::milliseconds(stall(random_));
            client.phase = Phase::Stalling;
            break;
        }
        case Errand::Kind::SendAndLeave:
            Finish(client, true);
            break;
        default:
            client.phase = Phase::Reading;
        }
    }

    void Read(Client& client) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                client.reply.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                return;
            Finish(client, n == 0); // end of stream, or reset
            return;
        }
    }

    void Advance(Client& client) {
        switch (client.phase) {
        case Phase::Connecting: {
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(client.fd, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0)
                Finish(client, false);
            else
                Connected(client);
            break;
        }
        case Phase::Sending:
            Send(client);
            break;
        case Phase::Reading:
            Read(client);
            break;
        case Phase::Idle:
        case Phase::Stalling:
            break;
        }
    }

    void Expire(Client& client, Clock::time_point now) {
        if (client.phase == Phase::Stalling && now >= client.stallUntil)
            Finish(client, true);
        else if (client.phase != Phase::Idle && now >= client.deadline)
            Finish(client, false);
    }

    // Ends the client's connection; complete is whether it ran its course
    // (for a checked errand: the server closed after its answer).
    void Finish(Client& client, bool complete) {
        if (client.fd >= 0)
            ::close(client.fd);
        client.fd = -1;
        client.phase = Phase::Idle;
        if (client.errand->kind != Errand::Kind::Checked) {
            ++tally_.other;
            return;
        }
        if (client.reply.empty()) {
            ++tally_.refused;
        } else if (complete && IsAnswer(client.reply, client.errand->expectedBody)) {
            ++tally_.right;
            ++tally_
                  .rightPerWindow[static_cast<std::size_t>((Clock::now() - start_) / plan_.window)];
        } else {
            ++tally_.wrong;
            if (tally_.wrongSamples.size() < 5)
                tally_.wrongSamples.push_back(client.errand->request + " => " + client.reply);
        }
    }

    const CrowdPlan& plan_;
    const std::vector<Errand>& errands_;
    std::mt19937 random_;
    std::discrete_distribution<std::size_t> pick_;
    std::vector<Client> clients_;
    CrowdTally tally_;
    Clock::time_point start_;
};

} // namespace

CrowdTally RunCrowd(const CrowdPlan& plan, const std::vector<Errand>& errands) {
    return Crowd(plan, errands).Run();
}

bool IsAnswer(const std::string& raw, const std::string& expectedBody) {
    const auto reply = endpoint::testing::SplitReply(raw);
    return reply && reply->StatusLine.size() > 8 && reply->StatusLine.rfind("HTTP/1.", 0) == 0 &&
           reply->StatusLine.substr(8) == " 200 OK" && reply->Body == expectedBody;
}

} // namespace lanmo::soak
