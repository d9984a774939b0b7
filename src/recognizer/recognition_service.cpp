#include "recognizer/recognition_service.h"

#include "platform/sockets.h"
#include "recognizer/reply.h"

#include <algorithm>
#include <cstring>
#include <microhttpd.h>
#include <stdexcept>

namespace lanmo::recognizer {
namespace {

constexpr unsigned kMaxConnections = 100;
// A connection that sends nothing for this long is closed, so that idle
// clients cannot take every connection slot for good.
constexpr unsigned kIdleTimeoutSeconds = 5;
// A body without a length that runs on past its limit is read and dropped
// up to this much before the connection is closed.
constexpr std::size_t kMaxDroppedBody = 8 * kMaxRequestBody;

struct Request {
    std::string body;
    std::size_t received = 0;
};

MHD_Result Send(MHD_Connection* connection, const ServiceReply& reply) {
    MHD_Response* response = MHD_create_response_from_buffer(
        reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response)
        return MHD_NO;
    if (!reply.body.empty())
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                                "application/json; charset=utf-8");
    const MHD_Result queued = MHD_queue_response(connection, reply.status, response);
    MHD_destroy_response(response);
    return queued;
}

bool DeclaresTooLargeBody(MHD_Connection* connection) {
    const char* length =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (!length)
        return false;
    const std::string_view text(length);
    // More digits than the limit has is too large whatever they say.
    if (text.size() > 12)
        return true;
    std::size_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false; // the library refuses such a request itself
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value > kMaxRequestBody;
}

MHD_Result Answer(void* cls, MHD_Connection* connection, const char* url, const char* method,
                  const char*, const char* uploadData, size_t* uploadSize, void** context) {
    auto* handler = static_cast<RecognitionHandler*>(cls);
    auto* request = static_cast<Request*>(*context);
    if (!request) {
        // First call: headers only. Anything but a POST is answered at once,
        // and so is a body declared too large, before any of it is read.
        if (std::strcmp(method, MHD_HTTP_METHOD_POST) != 0)
            return Send(connection, handler->Handle(method, url, {}));
        if (DeclaresTooLargeBody(connection))
            return Send(connection, ServiceReply{413, {}});
        *context = new Request;
        return MHD_YES;
    }
    if (*uploadSize != 0) {
        request->received += *uploadSize;
        if (request->received <= kMaxRequestBody)
            request->body.append(uploadData, *uploadSize);
        else if (request->received > kMaxDroppedBody)
            return MHD_NO;
        else
            std::string().swap(request->body);
        *uploadSize = 0;
        return MHD_YES;
    }
    if (request->received > kMaxRequestBody)
        return Send(connection, ServiceReply{413, {}});
    return Send(connection, handler->Handle(method, url, request->body));
}

void Completed(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    delete static_cast<Request*>(*context);
    *context = nullptr;
}

struct ParsedAddress {
    sockaddr_storage storage{};
    bool ipv6 = false;
    std::string host;
};

ParsedAddress ParseAddress(const std::string& address) {
    ParsedAddress parsed;
    const auto colon = address.rfind(':');
    if (colon == std::string::npos)
        throw std::runtime_error("address without port: " + address);
    parsed.host = address.substr(0, colon);
    const std::string portText = address.substr(colon + 1);
    if (portText.empty() || portText.size() > 5 ||
        portText.find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(portText) > 65535)
        throw std::runtime_error("bad port in " + address);
    const auto port = htons(static_cast<std::uint16_t>(std::stoul(portText)));
    if (parsed.host.size() >= 2 && parsed.host.front() == '[' && parsed.host.back() == ']') {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&parsed.storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = port;
        if (inet_pton(AF_INET6, parsed.host.substr(1, parsed.host.size() - 2).c_str(),
                      &in6->sin6_addr) != 1)
            throw std::runtime_error("bad address " + address);
        parsed.ipv6 = true;
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&parsed.storage);
        in4->sin_family = AF_INET;
        in4->sin_port = port;
        if (inet_pton(AF_INET, parsed.host.c_str(), &in4->sin_addr) != 1)
            throw std::runtime_error("bad address " + address);
    }
    return parsed;
}

} // namespace

RecognitionHandler::RecognitionHandler(const std::filesystem::path& modelPath)
    : engine_(modelPath) {}

ServiceReply RecognitionHandler::Handle(std::string_view method, std::string_view path,
                                        std::string_view body) {
    if (path != "/")
        return ServiceReply{404, {}};
    if (method != "POST")
        return ServiceReply{};
    if (body.size() > kMaxRequestBody)
        return ServiceReply{413, {}};
    const auto ink = ParseRecognitionRequest(body);
    if (!ink)
        return ServiceReply{};
    if (ink->ends) // the pad knows where its strokes end; nothing to guess
        return ServiceReply{200, FormatRecognitionReply(
                                     engine_.Recognize(ink->points, *ink->ends, kReplyCandidates))};
    const auto recovered = boundaries_.Recover(*ink);
    if (recovered.ends.size() > kMaxStrokes)
        return ServiceReply{};
    // Several strokes and none known: earlier requests went missing, so the
    // gap rule's guess is all there is; let the model check it. (A first
    // stroke, the usual unknown ink, is left alone.)
    const bool missedEarlierInk = recovered.knownPoints == 0 && recovered.ends.size() >= 2;
    const StrokeEnds ends =
        missedEarlierInk ? SearchStrokeEnds(*ink, recovered.ends) : recovered.ends;
    return ServiceReply{
        200, FormatRecognitionReply(engine_.Recognize(ink->points, ends, kReplyCandidates))};
}

StrokeEnds RecognitionHandler::SearchStrokeEnds(const FlatInk& ink, const StrokeEnds& byGaps) {
    // Nothing known about this ink: strokes that begin close to where the last
    // one ended look like one stroke to the gap rule. Try splitting at the next
    // largest jumps as well, and keep what the model is most sure of.
    const auto lesser = LesserGaps(ink.points, 0, ink.points.size(), byGaps, kSplitsToTry);
    if (lesser.empty())
        return byGaps;
    auto topScore = [this, &ink](const StrokeEnds& ends) {
        const auto best = engine_.Classify(ink.points, ends, 1);
        return best.empty() ? -1e30f : best.front().score;
    };
    StrokeEnds best = byGaps;
    float bestScore = topScore(byGaps);
    StrokeEnds cumulative = byGaps;
    for (std::size_t position : lesser) {
        StrokeEnds single = byGaps;
        single.insert(std::upper_bound(single.begin(), single.end(), position), position);
        cumulative.insert(std::upper_bound(cumulative.begin(), cumulative.end(), position),
                          position);
        for (const StrokeEnds* candidate : {&single, &cumulative}) {
            const float score = topScore(*candidate);
            if (score > bestScore) {
                bestScore = score;
                best = *candidate;
            }
        }
    }
    if (best != byGaps)
        boundaries_.Correct(ink, best);
    return best;
}

RecognitionService::RecognitionService(const std::string& address,
                                       const std::filesystem::path& modelPath)
    : handler_(modelPath) {
    const ParsedAddress parsed = ParseAddress(address);
    // ITC: a connection that ends, on a time-out too, wakes the listener, so
    // a client waiting for a free slot is taken at once.
    unsigned flags = MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD |
                     MHD_USE_POLL | MHD_USE_ITC;
    if (parsed.ipv6)
        flags |= MHD_USE_IPv6;
    daemon_ = MHD_start_daemon(flags, 0, nullptr, nullptr, &Answer, &handler_, MHD_OPTION_SOCK_ADDR,
                               &parsed.storage, MHD_OPTION_CONNECTION_LIMIT, kMaxConnections,
                               MHD_OPTION_CONNECTION_TIMEOUT, kIdleTimeoutSeconds,
                               MHD_OPTION_NOTIFY_COMPLETED, &Completed, nullptr, MHD_OPTION_END);
    if (!daemon_)
        throw std::runtime_error("cannot listen on " + address);
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info ? info->port : 0;
    url_ = "http://" + parsed.host + ":" + std::to_string(port_) + "/";
}

RecognitionService::~RecognitionService() {
    if (daemon_)
        MHD_stop_daemon(daemon_);
}

std::unique_ptr<RecognitionService>
StartLocalRecognitionService(const std::filesystem::path& modelPath) {
    return std::make_unique<RecognitionService>("127.0.0.1:0", modelPath);
}

} // namespace lanmo::recognizer
