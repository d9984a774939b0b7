// A request to the recognition service as the HTTP layer hands it over: the
// body is parsed, its strokes recovered and recognised, the reply formatted.
// The handler lives across inputs, as in the service, with its stroke cache.

#include "recognizer/recognition_service.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool IsReply(std::string_view body) {
    if (!body.starts_with("{\"s\":\"") || !body.ends_with("\"}"))
        return false;
    const std::string_view escapes = body.substr(6, body.size() - 8);
    if (escapes.size() % 6 != 0 || escapes.size() / 6 > 2 * lanmo::recognizer::kReplyCandidates)
        return false;
    for (std::size_t i = 0; i < escapes.size(); ++i) {
        const char c = escapes[i];
        const bool ok = i % 6 == 0   ? c == '\\'
                        : i % 6 == 1 ? c == 'u'
                                     : (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lanmo::recognizer;
    static RecognitionHandler handler(LANMO_TEST_MODEL);
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const ServiceReply reply = handler.Handle("POST", "/", body);
    bool ok = false;
    switch (reply.status) {
    case 200:
        ok = IsReply(reply.body);
        break;
    case 400:
    case 413:
        ok = reply.body.empty();
        break;
    }
    if (!ok || (reply.status == 413) != (size > kMaxRequestBody))
        __builtin_trap();
    return 0;
}
