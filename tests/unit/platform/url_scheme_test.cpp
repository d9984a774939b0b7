#include "platform/url_scheme.h"

#include <gtest/gtest.h>

namespace lanmo::platform {
namespace {

TEST(UrlScheme, Validation) {
    for (const char* good : {"tova", "web+x", "a.b-c1"})
        EXPECT_TRUE(IsValidUrlScheme(good)) << good;
    // Path and key separators, blanks and non-ASCII never reach a file or key name.
    for (const char* bad : {"", "1abc", "to va", "tova/../x", "tova\\x", "tova;", "tö"})
        EXPECT_FALSE(IsValidUrlScheme(bad)) << bad;
}

} // namespace
} // namespace lanmo::platform
