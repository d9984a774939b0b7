#include "net/curl_library.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace lanmo::net {
namespace {

size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

TEST(CurlLibrary, TheInstalledOneLoadsOnceAndTransfers) {
    const CurlLibrary& first = Curl();
    const CurlLibrary& second = Curl();
    EXPECT_EQ(&first, &second);
    ASSERT_NE(first.api(), nullptr) << first.error();
    EXPECT_EQ(first.api(), second.api());
    EXPECT_TRUE(first.error().empty());

    // A whole transfer through the table, from a local file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("lanmo_net_test_" + std::to_string(getpid()));
    std::ofstream(file) << "through libcurl";
    const CurlApi& curl = *first.api();
    CURL* easy = curl.easy_init();
    ASSERT_NE(easy, nullptr);
    std::string body;
    const std::string url = "file://" + file.string();
    curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    EXPECT_EQ(curl.easy_perform(easy), CURLE_OK);
    curl.easy_cleanup(easy);
    std::filesystem::remove(file);
    EXPECT_EQ(body, "through libcurl");
}

TEST(CurlLibrary, ALibraryThatCannotServeSaysWhyAndOffersNothing) {
    struct Case {
        const char* soname;
        const char* reason; // part of the message
    };
    for (const Case& c : {Case{"libcurl.so.0-not-installed", "libcurl.so.0-not-installed"},
                          Case{"libc.so.6", "no function curl_global_init"}}) {
        const CurlLibrary library(c.soname);
        EXPECT_EQ(library.api(), nullptr) << c.soname;
        EXPECT_NE(library.error().find("libcurl could not be loaded"), std::string::npos)
            << library.error();
        EXPECT_NE(library.error().find(c.reason), std::string::npos) << library.error();
    }
}

} // namespace
} // namespace lanmo::net
