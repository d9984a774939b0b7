#include "handwriting/http_data.h"

#include "handwriting/page_text.h"
#include "net/curl_library.h"

#include <QDebug>
#include <QStringList>
#include <chrono>
#include <memory>

namespace lanmo::handwriting {
namespace {

constexpr const char kUserAgent[] = "Mozilla/5.0 (Windows NT 6.1; rv:12.0) Gecko/20100101 "
                                    "Firefox/12.0";
// Headers as a 2012 Firefox sent them. "Content-Type:" and "Expect:" with no
// value remove what curl would add on its own for a POST.
constexpr const char* kRequestHeaders[] = {
    "Connection: Keep-Alive",
    "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
    "Accept-Encoding: deflate",
    "Cache-Control: no-cache",
    "Content-Type:",
    "Expect:",
};

using net::CurlApi;

size_t AppendBody(char* data, size_t size, size_t count, void* stream) {
    static_cast<QByteArray*>(stream)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

bool DeclaresUtf8(const QString& page) {
    QString lower = page;
    for (QChar& c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    static const QStringList declarations{
        QStringLiteral("charset=utf-8"),      QStringLiteral("charset=\"utf-8\""),
        QStringLiteral("charset='utf-8'"),    QStringLiteral("encoding=utf-8"),
        QStringLiteral("encoding=\"utf-8\""), QStringLiteral("encoding='utf-8'")};
    for (const QString& declaration : declarations) {
        if (lower.contains(declaration))
            return true;
    }
    return false;
}

// The read time-out and the owner's abort check, asked by curl at least once a
// second, also while nothing arrives.
struct FetchProgress {
    const CurlApi& curl;
    const THTTPData* data;
    CURL* client;
    curl_off_t bytesMoved = -1;
    std::chrono::steady_clock::time_point lastData = std::chrono::steady_clock::now();

    static int Check(void* self, curl_off_t downloaded, curl_off_t, curl_off_t uploaded,
                     curl_off_t) {
        return static_cast<FetchProgress*>(self)->Stop(downloaded + uploaded) ? 1 : 0;
    }
    // True ends the transfer: asked to, or no byte moved for ReadTimeout ms
    // once the connection stands (connecting has its own time-out).
    bool Stop(curl_off_t moved) {
        if (data->AbortCheck && data->AbortCheck())
            return true;
        curl_off_t connected = 0;
        curl.easy_getinfo(client, CURLINFO_CONNECT_TIME_T, &connected);
        const auto now = std::chrono::steady_clock::now();
        if (connected == 0 || moved != bytesMoved) {
            bytesMoved = moved;
            lastData = now;
            return false;
        }
        return now - lastData > std::chrono::milliseconds(data->HTTPSetting.ReadTimeout);
    }
};

struct CurlDeleter {
    const CurlApi* api;
    void operator()(CURL* curl) const { api->easy_cleanup(curl); }
};
struct HeaderListDeleter {
    const CurlApi* api;
    void operator()(curl_slist* list) const { api->slist_free_all(list); }
};

} // namespace

THTTPData::THTTPData() = default;

THTTPData::~THTTPData() = default;

void THTTPData::HTTPInitialize(const CurlApi& curl, void* HTTP, curl_slist*& headers) {
    CURL* http = static_cast<CURL*>(HTTP);
    curl.easy_setopt(http, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl.easy_setopt(http, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(http, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(HTTPSetting.ConnectTimeout));
    curl.easy_setopt(http, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(http, CURLOPT_FAILONERROR, 1L);
    curl.easy_setopt(http, CURLOPT_USERAGENT, kUserAgent);
    // An empty proxy also keeps curl from taking one from the environment.
    curl.easy_setopt(http, CURLOPT_PROXY, "");
    for (const char* header : kRequestHeaders)
        headers = curl.slist_append(headers, header);
    curl.easy_setopt(http, CURLOPT_HTTPHEADER, headers);
    curl.easy_setopt(http, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl.easy_setopt(http, CURLOPT_WRITEDATA, &WebSrcStream);
}

void THTTPData::GetWebAndCookie(const QString& charset) {
    if (URL.isEmpty())
        return;
    WebSrc.clear();
    WebSrcStream.clear();
    ResponseCode = 0;
    const CurlApi* curl = net::Curl().api();
    if (curl == nullptr)
        qWarning("%s", net::Curl().error().c_str());
    // Both outlive the completion action; the header list outlives the client.
    std::unique_ptr<curl_slist, HeaderListDeleter> headers(nullptr, HeaderListDeleter{curl});
    std::unique_ptr<CURL, CurlDeleter> http(curl ? curl->easy_init() : nullptr, CurlDeleter{curl});
    if (http) {
        curl_slist* list = nullptr;
        HTTPInitialize(*curl, http.get(), list);
        headers.reset(list);
        FetchProgress progress{*curl, this, http.get()};
        curl->easy_setopt(http.get(), CURLOPT_XFERINFOFUNCTION, &FetchProgress::Check);
        curl->easy_setopt(http.get(), CURLOPT_XFERINFODATA, &progress);
        curl->easy_setopt(http.get(), CURLOPT_NOPROGRESS, 0L);
        const QByteArray url = URL.toUtf8();
        const QByteArray body = PostText.toUtf8();
        curl->easy_setopt(http.get(), CURLOPT_URL, url.constData());
        if (!body.isEmpty()) {
            curl->easy_setopt(http.get(), CURLOPT_POSTFIELDSIZE_LARGE,
                              static_cast<curl_off_t>(body.size()));
            curl->easy_setopt(http.get(), CURLOPT_POSTFIELDS, body.constData());
        }
        if (curl->easy_perform(http.get()) == CURLE_OK) {
            long status = 0;
            curl->easy_getinfo(http.get(), CURLINFO_RESPONSE_CODE, &status);
            ResponseCode = static_cast<std::int32_t>(status);
            WebSrc = StreamToText(WebSrcStream, TextEncoding::SystemCodePage).value_or(QString());
            if (charset == QLatin1String("utf8") || DeclaresUtf8(WebSrc)) {
                // A page that is not UTF-8 after all keeps its code-page text.
                if (auto utf8 = StreamToText(WebSrcStream, TextEncoding::Utf8))
                    WebSrc = *utf8;
            }
        }
    }
    if (FinalAction)
        FinalAction();
}

} // namespace lanmo::handwriting
