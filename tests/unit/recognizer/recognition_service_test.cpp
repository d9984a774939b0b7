#include "recognizer/recognition_service.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace lanmo::recognizer;

namespace {

struct HttpResult {
    long status = 0;
    std::string body;
};

size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

HttpResult Request(const std::string& url, const char* method, const std::string* body) {
    HttpResult result;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    if (body) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);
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
        service = new RecognitionService("127.0.0.1:0", DefaultModelPath());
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
    // The most a pad can send is served; one byte more than that is refused.
    std::string full = "type=1&wd=";
    for (std::size_t i = 0; i < kMaxInkPoints; ++i)
        full += i == 0 ? "182a182" : "a182a182";
    EXPECT_EQ(full.size(), kMaxRequestBody - 1);
    EXPECT_EQ(Post(url, full).status, 200);
    // More than a pad could ever send is refused without being kept.
    EXPECT_EQ(Post(url, "type=1&wd=" + std::string(kMaxRequestBody, '1')).status, 400);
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
    EXPECT_THROW(RecognitionService("localhost", DefaultModelPath()), std::runtime_error);
    EXPECT_THROW(RecognitionService("127.0.0.1:99999", DefaultModelPath()), std::runtime_error);
    EXPECT_THROW(RecognitionService("no.such.host:1", DefaultModelPath()), std::runtime_error);
    EXPECT_THROW(RecognitionService("127.0.0.1:0", "/nonexistent.model"), std::runtime_error);
    RecognitionService first("127.0.0.1:0", DefaultModelPath());
    EXPECT_THROW(
        RecognitionService("127.0.0.1:" + std::to_string(first.port()), DefaultModelPath()),
        std::runtime_error);
    const auto local = StartLocalRecognitionService();
    EXPECT_TRUE(local->url().starts_with("http://127.0.0.1:"));
}
