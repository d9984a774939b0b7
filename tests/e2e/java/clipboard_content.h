#pragma once

// What clipboard_holder offers, for the tests to compare against.

#include <string>

namespace lanmo::e2e {

inline constexpr const char* kPlainTarget = "text/plain;charset=utf-8";
inline constexpr const char* kHtmlTarget = "text/html";

inline std::string PlainContent() {
    return "复制的文字 copied text";
}

// Larger than one request of the paster and of the holder: both send it
// incrementally.
inline std::string HtmlContent() {
    std::string html = "<html><body>";
    for (int line = 0; html.size() < 600 * 1024; ++line)
        html += "<p>第 " + std::to_string(line) + " 行 line</p>\n";
    return html + "</body></html>";
}

} // namespace lanmo::e2e
