#include "recognizer/recognition_service.h"

#include "loopback_client.h"
#include "recognizer/reply.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <curl/curl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace lanmo::recognizer;
using lanmo::endpoint::testing::OpenConnection;

namespace {

struct HttpResult {
    long status = 0;
    std::string body;
};

size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

HttpResult Request(const std::string& url, const char* method, const std::string* body,
                   bool chunked = false) {
    HttpResult result;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_slist* headers = nullptr;
    if (body) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    }
    if (chunked) {
        headers = curl_slist_append(headers, "Transfer-Encoding: chunked");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    return result;
}

HttpResult Post(const std::string& url, const std::string& body) {
    return Request(url, "POST", &body);
}

// 十 as a mouse reports it: the horizontal stroke, then the vertical one.
const std::string kTenFirstStroke =
    "30a70a36a73a40a74a47a73a54a71a59a70a64a69a71a68a76a67a81a67a85a66a"
    "93a65a99a64a106a63a113a63a119a62a126a63a131a65a137a67a139a67";
const std::string kTenSecondStroke =
    "a69a18a73a21a79a26a79a32a80a37a80a41a81a46a81a52a82a59a83a65a83a"
    "69a84a75a84a83a85a89a85a96a86a104a87a108a87a115a88a121a88a127a"
    "89a132a89a139";

std::string TenInk() {
    return kTenFirstStroke + kTenSecondStroke;
}

// `strokes` short strokes in turn at two far corners of the pad.
std::string StrokesInk(std::size_t strokes) {
    std::string ink;
    for (std::size_t s = 0; s < strokes; ++s) {
        const int corner = s % 2 == 0 ? 10 : 170;
        for (int x = corner; x < corner + 3; ++x)
            ink += (ink.empty() ? "" : "a") + std::to_string(x) + "a" + std::to_string(corner);
    }
    return std::string(kRequestPrefix) + ink;
}

// Points anywhere on the pad, as a fuzzer would send them.
std::string RandomInk(std::size_t points) {
    std::mt19937 random(static_cast<unsigned>(points));
    std::string ink;
    for (std::size_t i = 0; i < 2 * points; ++i)
        ink += (i == 0 ? "" : "a") + std::to_string(random() % kPadSize);
    return std::string(kRequestPrefix) + ink;
}

// One stroke winding inwards a quarter turn at a time: zinnia's split of it
// takes one corner off at every level. Drawn in small steps, as a mouse would,
// so that no jump makes it two strokes.
std::string SpiralInk() {
    std::vector<std::pair<double, double>> corners;
    for (int k = 0;; ++k) {
        const double r = 88 * std::pow(0.9, k);
        if (r < 4)
            break;
        corners.push_back({91 + r * std::cos(k * M_PI / 2), 91 + r * std::sin(k * M_PI / 2)});
    }
    corners.push_back({91, 91});
    std::string ink(kRequestPrefix);
    for (std::size_t c = 0; c + 1 < corners.size(); ++c) {
        const auto [x0, y0] = corners[c];
        const auto [x1, y1] = corners[c + 1];
        const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0) / 2) + 1;
        for (int i = 0; i < steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            ink += std::to_string(std::lround(x0 + t * (x1 - x0))) + "a" +
                   std::to_string(std::lround(y0 + t * (y1 - y0))) + "a";
        }
    }
    return ink + "91a91";
}

std::size_t VirtualMemoryBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        std::size_t kilobytes = 0;
        if (key == "VmSize:" && status >> kilobytes)
            return kilobytes * 1024;
    }
    return 0;
}

// Exits 0 when a fresh service answers every body 200 with 1 GiB more
// address space than the process has now.
[[noreturn]] void PostWithLittleMemory(const std::vector<std::string>& bodies) {
    RecognitionService local("127.0.0.1:0", LANMO_TEST_MODEL);
    const rlimit cap{VirtualMemoryBytes() + (1024u << 20), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &cap);
    for (const std::string& body : bodies) {
        if (Post(local.url(), body).status != 200)
            std::exit(1);
    }
    std::exit(0);
}

std::vector<std::u16string> Candidates(const std::string& body) {
    const auto start = body.find("\"s\":\"");
    std::vector<std::u16string> out;
    if (start == std::string::npos)
        return out;
    const std::string value = body.substr(start + 5, body.find('"', start + 5) - start - 5);
    const std::regex escape(R"(\\u([0-9a-f]{4}))");
    for (auto it = std::sregex_iterator(value.begin(), value.end(), escape);
         it != std::sregex_iterator(); ++it)
        out.push_back(std::u16string(1, static_cast<char16_t>(std::stoi((*it)[1], nullptr, 16))));
    return out;
}

class RecognitionServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        service = new RecognitionService("127.0.0.1:0", LANMO_TEST_MODEL);
    }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
    }
    static RecognitionService* service;
};
RecognitionService* RecognitionServiceTest::service = nullptr;

} // namespace

TEST_F(RecognitionServiceTest, AnswersTheInkWithEscapedCandidatesBestFirst) {
    ASSERT_NE(service->port(), 0);
    EXPECT_EQ(service->url(), "http://127.0.0.1:" + std::to_string(service->port()) + "/");
    // As the pad sends it: the first stroke, then both.
    ASSERT_EQ(Post(service->url(), "type=1&wd=" + kTenFirstStroke).status, 200);
    const HttpResult reply = Post(service->url(), "type=1&wd=" + TenInk());
    ASSERT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.body.starts_with("{\"s\":\"\\u")) << reply.body;
    const auto candidates = Candidates(reply.body);
    EXPECT_GE(candidates.size(), 10u);
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates[0], u"十") << reply.body;
}

TEST_F(RecognitionServiceTest, BadRequestsGet400AndNothingElse) {
    const std::string url = service->url();
    for (const std::string body : {"", "type=1&wd=", "type=1&wd=1a2a3", "type=1&wd=5a183",
                                   "type=1&wd=1a2&type=1", "wd=1a2", "\xff\xfe\x00"}) {
        const HttpResult reply = Post(url, body);
        EXPECT_EQ(reply.status, 400) << body;
        EXPECT_EQ(reply.body, "") << body;
    }
    for (const char* method : {"GET", "PUT", "DELETE"}) {
        const std::string body = "type=1&wd=1a2";
        const HttpResult reply = Request(url, method, method[0] == 'G' ? nullptr : &body);
        EXPECT_EQ(reply.status, 400) << method;
        EXPECT_EQ(reply.body, "") << method;
    }
    EXPECT_EQ(Post(url + "other", "type=1&wd=1a2").status, 404);
}

TEST_F(RecognitionServiceTest, RefusesMoreThanAPadSends) {
    struct Case {
        const char* name;
        std::string body;
        long status;
        bool chunked = false;
    };
    std::string fullest(kRequestPrefix);
    for (std::size_t i = 0; i < kMaxInkPoints; ++i)
        fullest += i == 0 ? "182a182" : "a182a182";
    // The pad's ends for it: one stroke per point up to the most strokes.
    fullest += kStrokeEndsField;
    for (std::size_t end = kMaxInkPoints - kMaxStrokes + 1; end <= kMaxInkPoints; ++end)
        fullest += (end == kMaxInkPoints - kMaxStrokes + 1 ? "" : "a") + std::to_string(end);
    ASSERT_EQ(fullest.size(), kMaxRequestBody - 2);
    std::string pointTooMany(kRequestPrefix);
    for (std::size_t i = 0; i <= kMaxInkPoints; ++i)
        pointTooMany += i == 0 ? "1a1" : "a1a1";
    ASSERT_LE(pointTooMany.size(), kMaxRequestBody);
    const std::string overLimit = "type=1&wd=" + std::string(kMaxRequestBody, '1');
    const std::vector<Case> cases = {
        {"the fullest ink", fullest, 200},
        {"one point more", pointTooMany, 400},
        {"the most strokes", StrokesInk(kMaxStrokes), 200},
        {"one stroke more", StrokesInk(kMaxStrokes + 1), 400},
        {"a body over the limit", overLimit, 413},
        {"20,000 random points", RandomInk(20000), 413},
        {"a body over the limit, without a length", overLimit, 413, true},
        {"the fullest ink, without a length", fullest, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult reply = Request(service->url(), "POST", &c.body, c.chunked);
        EXPECT_EQ(reply.status, c.status);
        if (c.status != 200) {
            EXPECT_EQ(reply.body, "");
        }
    }
}

TEST_F(RecognitionServiceTest, InkThatMadeZinniaAskForGigabytesCostsLittle) {
    // Served by a service in a child whose address space may grow by 1 GiB:
    // zinnia on either ink as sent asks for far more.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PostWithLittleMemory({SpiralInk(), RandomInk(16000)}), ::testing::ExitedWithCode(0),
                "");
}

TEST_F(RecognitionServiceTest, IdleConnectionsDoNotHoldTheService) {
    std::vector<std::unique_ptr<OpenConnection>> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(std::make_unique<OpenConnection>("127.0.0.1", service->port()));
        ASSERT_TRUE(idle.back()->connected());
    }
    // They say nothing; once they have timed out, a pad is served again:
    // within a few seconds, so the wait allows four times as much.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    long status = 0;
    while (status != 200 && std::chrono::steady_clock::now() < deadline)
        status = Post(service->url(), "type=1&wd=" + TenInk()).status;
    EXPECT_EQ(status, 200);
}

TEST_F(RecognitionServiceTest, SurvivesRandomBodiesAndParallelClients) {
    std::mt19937 random(12345);
    const std::string alphabet = "0123456789a&=type1wd\x01\xff";
    std::vector<std::thread> clients;
    std::vector<int> okCount(4, 0);
    for (int c = 0; c < 4; ++c) {
        clients.emplace_back([&, c, seed = random()] {
            std::mt19937 local(seed);
            for (int i = 0; i < 40; ++i) {
                std::string body = (i % 2) ? "type=1&wd=" : "";
                const auto length = local() % 200;
                for (unsigned k = 0; k < length; ++k)
                    body += alphabet[local() % alphabet.size()];
                const HttpResult reply = Post(service->url(), body);
                if (reply.status == 200 || reply.status == 400)
                    ++okCount[static_cast<std::size_t>(c)];
            }
        });
    }
    for (auto& client : clients)
        client.join();
    for (int count : okCount)
        EXPECT_EQ(count, 40);
    EXPECT_EQ(Post(service->url(), "type=1&wd=" + TenInk()).status, 200);
}

TEST(RecognitionServiceStart, RejectsBadAddressesAndTakenPorts) {
    EXPECT_THROW(RecognitionService("localhost", LANMO_TEST_MODEL), std::runtime_error);
    EXPECT_THROW(RecognitionService("127.0.0.1:99999", LANMO_TEST_MODEL), std::runtime_error);
    EXPECT_THROW(RecognitionService("no.such.host:1", LANMO_TEST_MODEL), std::runtime_error);
    EXPECT_THROW(RecognitionService("127.0.0.1:0", "/nonexistent.model"), std::runtime_error);
    RecognitionService first("127.0.0.1:0", LANMO_TEST_MODEL);
    EXPECT_THROW(RecognitionService("127.0.0.1:" + std::to_string(first.port()), LANMO_TEST_MODEL),
                 std::runtime_error);
    const auto local = StartLocalRecognitionService(LANMO_TEST_MODEL);
    EXPECT_TRUE(local->url().starts_with("http://127.0.0.1:"));
}

// Ink read far apart, 30-70 px between points, as a pen at speed or a loaded
// machine gives it; with the pad's stroke ends nothing is left to guess.
TEST(RecognitionHandler, StrokeEndsSentWithTheInkAreUsedAsTheyAre) {
    struct Case {
        std::u16string character;
        std::vector<std::vector<InkPoint>> strokes;
    };
    const std::vector<Case> cases = {
        // The jump between the strokes is shorter than the gap rule's threshold.
        {u"十", {{{30, 90}, {62, 91}, {120, 90}, {152, 90}}, {{90, 30}, {91, 100}, {90, 152}}}},
        // Slow at the start of the second stroke, then fast round its corner:
        // the gap rule splits it there.
        {u"口",
         {{{50, 50}, {50, 100}, {50, 135}},
          {{50, 50},
           {52, 50},
           {54, 50},
           {56, 50},
           {58, 50},
           {100, 50},
           {133, 50},
           {133, 95},
           {133, 135}},
          {{50, 135}, {95, 135}, {133, 135}}}},
    };
    const RecognitionEngine engine(LANMO_TEST_MODEL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strokes.size());
        std::vector<InkPoint> points;
        StrokeEnds ends;
        std::string ink, endsText;
        for (const auto& stroke : c.strokes) {
            for (const InkPoint& p : stroke)
                ink += (ink.empty() ? "" : "a") + std::to_string(p.x) + "a" + std::to_string(p.y);
            points.insert(points.end(), stroke.begin(), stroke.end());
            ends.push_back(points.size());
            endsText += (endsText.empty() ? "" : "a") + std::to_string(points.size());
        }
        const std::string asDrawn =
            FormatRecognitionReply(engine.Recognize(points, ends, kReplyCandidates));
        ASSERT_EQ(Candidates(asDrawn).at(0), c.character);

        RecognitionHandler withEnds(LANMO_TEST_MODEL);
        const ServiceReply sent = withEnds.Handle("POST", "/",
                                                  std::string(kRequestPrefix) + ink +
                                                      std::string(kStrokeEndsField) + endsText);
        EXPECT_EQ(sent.status, 200u);
        EXPECT_EQ(sent.body, asDrawn);

        // Without the field the boundaries are guessed, and here guessed wrong.
        RecognitionHandler guessing(LANMO_TEST_MODEL);
        const ServiceReply guessed =
            guessing.Handle("POST", "/", std::string(kRequestPrefix) + ink);
        EXPECT_EQ(guessed.status, 200u);
        EXPECT_NE(guessed.body, asDrawn);
    }
}
