#include "endpoint/command_get.h"

#include "build_config.h"

#include <algorithm>

namespace lanmo::endpoint {
namespace {

constexpr bool IsThreeDigits(const char* text) {
    for (int i = 0; i < 3; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return text[3] == '\0';
}

// Pages that probe the endpoint parse a fixed 16-byte script; a key of any
// other shape would break them, so refuse it at build time.
static_assert(IsThreeDigits(config::kEndpointKey), "LANMO_ENDPOINT_KEY must be three digits");

constexpr std::string_view kScriptHead = "var tovaKey=";
constexpr std::string_view kScriptTail = ";";

const std::string& ScriptText() {
    static const std::string text =
        std::string(kScriptHead) + config::kEndpointKey + std::string(kScriptTail);
    return text;
}

} // namespace

TRequestInfo MakeRequestInfo(std::string_view method, std::string_view document) {
    TRequestInfo info{std::string(method), std::string(document)};
    std::transform(info.Command.begin(), info.Command.end(), info.Command.begin(), [](char c) {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return info;
}

std::string_view PresenceScript() {
    return ScriptText();
}

void HTTPServerCommandGet(const TRequestInfo& ARequestInfo, TResponseInfo& AResponseInfo) {
    if (ARequestInfo.Command == "GET" && ARequestInfo.Document == "/Key")
        AResponseInfo.ContentText = ScriptText();
}

} // namespace lanmo::endpoint
