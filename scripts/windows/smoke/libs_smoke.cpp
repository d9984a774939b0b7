// Serves one page with libmicrohttpd on 127.0.0.1, fetches it with libcurl,
// and classifies one stroke with zinnia. Prints what it saw; the caller
// compares. Usage: libs_smoke MODEL
#include <curl/curl.h>
#include <microhttpd.h>
#include <zinnia.h>

#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#endif

namespace {

const char kBody[] = "\xe5\xb2\x9a\xe5\xa2\xa8 pong"; // 岚墨 pong

MHD_Result answer(void*, MHD_Connection* connection, const char* url, const char*, const char*,
                  const char*, size_t*, void**) {
    std::string body = std::string(kBody) + " " + url;
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), body.data(), MHD_RESPMEM_MUST_COPY);
    MHD_Result result = MHD_queue_response(connection, MHD_HTTP_OK, response);
    MHD_destroy_response(response);
    return result;
}

size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

bool checkHttp() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    MHD_Daemon* daemon =
        MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD, 0, nullptr, nullptr, &answer, nullptr,
                         MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_END);
    if (!daemon) {
        std::printf("http: the server did not start\n");
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
    std::string url = "http://127.0.0.1:" + std::to_string(info->port) + "/ping";

    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    MHD_stop_daemon(daemon);

    std::printf("http: %d %ld %s\n", static_cast<int>(code), status, body.c_str());
    return code == CURLE_OK && status == 200 && body == std::string(kBody) + " /ping";
}

void printCurl() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    std::printf("curl: %s %s", info->version, info->ssl_version ? info->ssl_version : "no-tls");
    for (const char* const* p = info->protocols; *p; ++p)
        std::printf(" %s", *p);
    std::printf("\n");
}

bool checkZinnia(const char* model) {
    zinnia_recognizer_t* recognizer = zinnia_recognizer_new();
    if (!zinnia_recognizer_open(recognizer, model)) {
        std::printf("zinnia: %s\n", zinnia_recognizer_strerror(recognizer));
        zinnia_recognizer_destroy(recognizer);
        return false;
    }
    // One stroke drawn left to right, slightly rising: 一.
    zinnia_character_t* character = zinnia_character_new();
    zinnia_character_set_width(character, 300);
    zinnia_character_set_height(character, 300);
    const int points[][2] = {{40, 160}, {100, 156}, {160, 152}, {220, 150}, {262, 148}};
    for (const auto& p : points)
        zinnia_character_add(character, 0, p[0], p[1]);
    zinnia_result_t* result = zinnia_recognizer_classify(recognizer, character, 5);
    bool ok = result && zinnia_result_size(result) > 0;
    for (size_t i = 0; result && i < zinnia_result_size(result); ++i)
        std::printf("zinnia: %s %.4f\n", zinnia_result_value(result, i),
                    zinnia_result_score(result, i));
    if (result)
        zinnia_result_destroy(result);
    zinnia_character_destroy(character);
    zinnia_recognizer_destroy(recognizer);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: libs_smoke MODEL\n");
        return 2;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    printCurl();
    bool http = checkHttp();
    bool zinnia = checkZinnia(argv[1]);
    curl_global_cleanup();
    std::printf("%s\n", http && zinnia ? "libs: ok" : "libs: FAILED");
    return http && zinnia ? 0 : 1;
}
