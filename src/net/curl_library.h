#pragma once

#include <curl/curl.h>

#include <atomic>
#include <string>

namespace lanmo::net {

// The libcurl functions the program calls, resolved from the shared library.
// The types come from curl's own header, so a call through a member checks
// its arguments like a direct call would.
struct CurlApi {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_mime_init) mime_init = nullptr;
    decltype(&::curl_mime_free) mime_free = nullptr;
    decltype(&::curl_mime_addpart) mime_addpart = nullptr;
    decltype(&::curl_mime_data) mime_data = nullptr;
    decltype(&::curl_mime_type) mime_type = nullptr;
    decltype(&::curl_mime_encoder) mime_encoder = nullptr;
    decltype(&::curl_mime_filedata) mime_filedata = nullptr;
};

// One opened libcurl with every function of CurlApi resolved and
// curl_global_init done. The library is never closed: a transfer on a worker
// thread may still be ending while the process exits.
class CurlLibrary {
public:
    // `name`: the library's file name, as the system looks it up.
    explicit CurlLibrary(const char* name);
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    // Null when the library, one of its functions or its set-up failed.
    const CurlApi* api() const { return loaded_ ? &api_ : nullptr; }
    // Why api() is null, for the user: says that libcurl could not be loaded.
    const std::string& error() const { return error_; }

private:
    CurlApi api_;
    bool loaded_ = false;
    std::string error_;
};

// The installed libcurl, opened on the first call from whichever thread.
const CurlLibrary& Curl();

// Makes the transfer end soon after givenUp turns true: curl asks its
// progress function at least once a second, also while the peer is silent.
void EndWhenGivenUp(const CurlApi& api, CURL* curl, const std::atomic<bool>& givenUp);

} // namespace lanmo::net
