#pragma once

#include <string>
#include <string_view>

namespace lanmo::endpoint {

// What the handler sees of a request: the method as upper-cased from the
// request line and the percent-decoded document without its query.
struct TRequestInfo {
    std::string Command;
    std::string Document;
};

// What the handler fills in; the defaults are the answer to every request
// the endpoint does not recognise.
struct TResponseInfo {
    unsigned ResponseNo = 200;
    std::string ContentText;
};

// Builds the request as the handler expects it from the raw method and the
// already-decoded path that the HTTP library hands over.
TRequestInfo MakeRequestInfo(std::string_view method, std::string_view document);

// The one-line script a local web page loads to learn that the panel runs.
std::string_view PresenceScript();

// Answers GET /Key with the presence script; leaves every other request's
// response untouched. Keeps no state, so it is safe on any connection thread.
void HTTPServerCommandGet(const TRequestInfo& ARequestInfo, TResponseInfo& AResponseInfo);

} // namespace lanmo::endpoint
