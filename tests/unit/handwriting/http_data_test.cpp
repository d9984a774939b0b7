#include "handwriting/http_data.h"
#include "raw_http_server.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace lanmo::handwriting;

namespace {

struct Fetch {
    THTTPData data;
    int finalActions = 0;

    explicit Fetch(const std::string& url, const QString& postText = {}) {
        data.URL = QString::fromStdString(url);
        data.PostText = postText;
        data.FinalAction = [this] { ++finalActions; };
    }
    Fetch& Run(const QString& charset = {}) {
        data.GetWebAndCookie(charset);
        return *this;
    }
};

bool HasHeader(const std::string& request, const std::string& line) {
    return request.find("\r\n" + line + "\r\n") != std::string::npos;
}
bool HasHeaderName(const std::string& request, const std::string& name) {
    return request.find("\r\n" + name + ":") != std::string::npos;
}

const std::string kUtf8Zhong = "\xe4\xb8\xad"; // 中

} // namespace

TEST(THTTPData, PostsTheBodyUnescapedWithExactlyTheBrowserHeaders) {
    RawHttpServer server(HttpReply("200 OK", "ok"));
    Fetch fetch(server.url("/"), QString::fromUtf8("type=1&wd=10a20 中&%"));
    fetch.Run();
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string request = server.requests()[0];
    const std::string body = "type=1&wd=10a20 " + kUtf8Zhong + "&%";
    EXPECT_TRUE(request.starts_with("POST / HTTP/1.1\r\n")) << request;
    EXPECT_TRUE(request.ends_with("\r\n\r\n" + body)) << request;
    for (const std::string& line :
         {"Host: 127.0.0.1:" + std::to_string(server.port()), std::string("Connection: Keep-Alive"),
          std::string("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"),
          std::string("Accept-Encoding: deflate"), std::string("Cache-Control: no-cache"),
          std::string("User-Agent: Mozilla/5.0 (Windows NT 6.1; rv:12.0) Gecko/20100101 "
                      "Firefox/12.0"),
          "Content-Length: " + std::to_string(body.size())})
        EXPECT_TRUE(HasHeader(request, line)) << line << "\n" << request;
    for (const char* absent : {"Content-Type", "Cookie", "Referer", "Expect", "Proxy-Connection"})
        EXPECT_FALSE(HasHeaderName(request, absent)) << absent << "\n" << request;
    EXPECT_EQ(fetch.data.ResponseCode, 200);
    EXPECT_EQ(fetch.data.WebSrc, QStringLiteral("ok"));
    EXPECT_EQ(fetch.finalActions, 1);
}

TEST(THTTPData, EmptyPostTextIsAGet) {
    RawHttpServer server(HttpReply("200 OK", "page"));
    Fetch(server.url("/info.txt")).Run();
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(server.requests()[0].starts_with("GET /info.txt HTTP/1.1\r\n"));
    EXPECT_FALSE(HasHeaderName(server.requests()[0], "Content-Length"));
}

TEST(THTTPData, DecodesWithTheCodePageUnlessUtf8IsHintedOrDeclared) {
    RawHttpServer plain(HttpReply("200 OK", kUtf8Zhong));
    EXPECT_EQ(Fetch(plain.url()).Run(QStringLiteral("utf8")).data.WebSrc, QString::fromUtf8("中"));
    for (const char* hint : {"UTF8", "utf-8", ""}) {
        Fetch fetch(plain.url());
        fetch.Run(QString::fromLatin1(hint));
        EXPECT_NE(fetch.data.WebSrc, QString::fromUtf8("中")) << hint;
        EXPECT_FALSE(fetch.data.WebSrc.isEmpty()) << hint;
    }
    // A declaration anywhere in the page, any letter case; the header is not read.
    RawHttpServer declared(HttpReply("200 OK", "<meta Charset=UTF-8>" + kUtf8Zhong));
    EXPECT_EQ(
        Fetch(declared.url()).Run().data.WebSrc,
        QString::fromUtf8("<meta charset=utf-8>中").replace("charset=utf-8", "Charset=UTF-8"));
    RawHttpServer gbk(
        HttpReply("200 OK", "\xd6\xd0", "Content-Type: text/html; charset=utf-8\r\n"));
    EXPECT_EQ(Fetch(gbk.url()).Run().data.WebSrc, QString::fromUtf8("中"));
}

TEST(THTTPData, Utf8PageWithOneBadByteLosesOnlyThatByte) {
    RawHttpServer server(
        HttpReply("200 OK", "{\"s\":\"" + kUtf8Zhong + "\xff" + kUtf8Zhong + "\"}"));
    EXPECT_EQ(Fetch(server.url()).Run(QStringLiteral("utf8")).data.WebSrc,
              QString::fromUtf8("{\"s\":\"中中\"}"));
}

TEST(THTTPData, KeepsTheBodyRawAndUndecompressed) {
    const std::string deflated("\x78\x9c\xcb\x48\xcd\xc9\xc9\x07\x00\x06\x2c\x02\x15", 13);
    RawHttpServer server(HttpReply("200 OK", deflated, "Content-Encoding: deflate\r\n"));
    Fetch fetch(server.url());
    fetch.Run();
    EXPECT_EQ(fetch.data.WebSrcStream, QByteArray(deflated.data(), 13));
}

TEST(THTTPData, FailuresLeaveNoPageNoCodeAndStillRunTheAction) {
    RawHttpServer notFound(HttpReply("404 Not Found", "missing"));
    RefusedPort refused;
    for (const std::string& url : {notFound.url(), refused.url()}) {
        Fetch fetch(url, QStringLiteral("type=1&wd=1a2"));
        fetch.Run();
        EXPECT_EQ(fetch.data.WebSrc, QString()) << url;
        EXPECT_EQ(fetch.data.ResponseCode, 0) << url;
        EXPECT_EQ(fetch.finalActions, 1) << url;
    }
}

TEST(THTTPData, GivesUpOnAServerThatNeverAnswers) {
    EXPECT_EQ(THTTPData().HTTPSetting.ReadTimeout, 10000);
    EXPECT_EQ(THTTPData().HTTPSetting.ConnectTimeout, 10000);
    RawHttpServer silent("");
    Fetch fetch(silent.url(), QStringLiteral("type=1&wd=1a2"));
    fetch.data.HTTPSetting.ReadTimeout = 2000;
    const auto start = std::chrono::steady_clock::now();
    fetch.Run();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(1500));
    EXPECT_LT(waited, std::chrono::seconds(9));
    EXPECT_EQ(fetch.data.WebSrc, QString());
    EXPECT_EQ(fetch.finalActions, 1);
}

TEST(THTTPData, DoesNotFollowRedirects) {
    RawHttpServer target(HttpReply("200 OK", "moved here"));
    RawHttpServer redirect(
        HttpReply("302 Found", "see there", "Location: " + target.url() + "\r\n"));
    Fetch fetch(redirect.url());
    fetch.Run();
    EXPECT_EQ(redirect.requests().size(), 1u);
    EXPECT_TRUE(target.requests().empty());
    EXPECT_EQ(fetch.data.ResponseCode, 302);
    EXPECT_EQ(fetch.data.WebSrc, QStringLiteral("see there"));
}

TEST(THTTPData, EmptyUrlDoesNothingAtAll) {
    Fetch fetch("");
    fetch.data.WebSrc = QStringLiteral("earlier");
    fetch.data.ResponseCode = 200;
    fetch.Run();
    EXPECT_EQ(fetch.finalActions, 0);
    EXPECT_EQ(fetch.data.WebSrc, QStringLiteral("earlier"));
    EXPECT_EQ(fetch.data.ResponseCode, 200);
}

TEST(THTTPData, AbortCheckEndsAFetchEarly) {
    RawHttpServer silent("");
    Fetch fetch(silent.url());
    fetch.data.AbortCheck = [] { return true; };
    const auto start = std::chrono::steady_clock::now();
    fetch.Run();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(fetch.finalActions, 1);
}

TEST(THTTPData, BrokenRepliesLeaveNoPageNoCodeAndStillRunTheAction) {
    const struct {
        const char* fault;
        std::string reply;
    } cases[] = {
        // An error status is a failure even when its body looks like an answer.
        {"error status", HttpReply("500 Internal Server Error", R"({"s":"\u4e2d"})")},
        {"not HTTP at all", std::string("\x00\x01garbage\xff\xfe\r\n\r\n", 15)},
        // The peer closes before the announced length, inside a character.
        {"cut short",
         "HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\n{\"s\":\"\xe4\xb8"},
    };
    for (const auto& c : cases) {
        RawHttpServer server(c.reply);
        Fetch fetch(server.url(), QStringLiteral("type=1&wd=1a2"));
        fetch.Run(QStringLiteral("utf8"));
        EXPECT_EQ(fetch.data.WebSrc, QString()) << c.fault;
        EXPECT_EQ(fetch.data.ResponseCode, 0) << c.fault;
        EXPECT_EQ(fetch.finalActions, 1) << c.fault;
    }
}

TEST(THTTPData, APageEndingInsideACharacterKeepsTheTextBeforeIt) {
    RawHttpServer server(HttpReply("200 OK", "{\"s\":\"" + kUtf8Zhong + "\"}\xe5\xbf"));
    Fetch fetch(server.url());
    fetch.Run(QStringLiteral("utf8"));
    EXPECT_EQ(fetch.data.ResponseCode, 200);
    EXPECT_EQ(fetch.data.WebSrc, QString::fromUtf8("{\"s\":\"中\"}"));
    EXPECT_EQ(fetch.finalActions, 1);
}

TEST(THTTPData, GivesUpOnAConnectThatIsNeverAnswered) {
    UnansweredConnectPort port;
    ASSERT_TRUE(port.hangs()) << "a full backlog-0 queue did not hold connects on this machine";
    Fetch fetch(port.url(), QStringLiteral("type=1&wd=1a2"));
    fetch.data.HTTPSetting.ConnectTimeout = 1500;
    const auto start = std::chrono::steady_clock::now();
    fetch.Run();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(1400));
    EXPECT_LT(waited, std::chrono::seconds(9)) << "the read time-out must not stretch the connect";
    EXPECT_EQ(fetch.data.WebSrc, QString());
    EXPECT_EQ(fetch.data.ResponseCode, 0);
    EXPECT_EQ(fetch.finalActions, 1);
}
