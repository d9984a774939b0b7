#pragma once

#include "handwriting/final_action.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

struct curl_slist;

namespace lanmo::net {
struct CurlApi;
}

namespace lanmo::handwriting {

struct THTTPSetting {
    std::int32_t MaxAuthRetries = 3;     // no authentication is ever offered, so unused by curl
    std::int32_t ReadTimeout = 10000;    // ms without any data from the server
    std::int32_t ConnectTimeout = 10000; // ms
    bool ProxyEnable = false;
};

// One web fetch: fill in the request, run GetWebAndCookie on a worker thread,
// read the reply from the same object. Failures are swallowed, libcurl that
// cannot be loaded included; FinalAction runs at the end of every fetch that
// has a URL.
class THTTPData {
public:
    THTTPData();
    ~THTTPData();
    THTTPData(const THTTPData&) = delete;
    THTTPData& operator=(const THTTPData&) = delete;

    std::int32_t ResponseCode = 0; // set only when the request succeeded
    QString URL;                   // empty: the fetch does nothing at all
    QString PostText;              // empty: GET, otherwise POST of its UTF-8 bytes as they are
    QString WebSrc;
    QByteArray WebSrcStream; // the body exactly as received
    THTTPSetting HTTPSetting;
    TFinalAction FinalAction;
    // Asked while the transfer runs; true ends it as a failure. Lets the owner
    // of a fetch end it early when nobody is left to read the result.
    std::function<bool()> AbortCheck;

    // `charset` "utf8" (compared exactly) forces UTF-8 decoding of the page.
    void GetWebAndCookie(const QString& charset = {});

private:
    // Sets up the client (a CURL handle) for the next request; the header
    // list it makes belongs to the caller.
    void HTTPInitialize(const net::CurlApi& curl, void* HTTP, curl_slist*& headers);
};

} // namespace lanmo::handwriting
