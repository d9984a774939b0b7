#include "net/curl_library.h"

#include "build_config.h"
#include "platform/shared_library.h"

namespace lanmo::net {
namespace {

template <typename Function>
bool Resolve(const platform::SharedLibrary& library, const char* name, Function& function) {
    function = library.function<Function>(name);
    return function != nullptr;
}

// The name of the first function that is missing, or null.
const char* ResolveAll(const platform::SharedLibrary& library, CurlApi& api) {
    struct Entry {
        const char* name;
        bool found;
    };
    const Entry entries[] = {
        {"curl_global_init", Resolve(library, "curl_global_init", api.global_init)},
        {"curl_easy_init", Resolve(library, "curl_easy_init", api.easy_init)},
        {"curl_easy_setopt", Resolve(library, "curl_easy_setopt", api.easy_setopt)},
        {"curl_easy_getinfo", Resolve(library, "curl_easy_getinfo", api.easy_getinfo)},
        {"curl_easy_perform", Resolve(library, "curl_easy_perform", api.easy_perform)},
        {"curl_easy_cleanup", Resolve(library, "curl_easy_cleanup", api.easy_cleanup)},
        {"curl_easy_strerror", Resolve(library, "curl_easy_strerror", api.easy_strerror)},
        {"curl_slist_append", Resolve(library, "curl_slist_append", api.slist_append)},
        {"curl_slist_free_all", Resolve(library, "curl_slist_free_all", api.slist_free_all)},
        {"curl_mime_init", Resolve(library, "curl_mime_init", api.mime_init)},
        {"curl_mime_free", Resolve(library, "curl_mime_free", api.mime_free)},
        {"curl_mime_addpart", Resolve(library, "curl_mime_addpart", api.mime_addpart)},
        {"curl_mime_data", Resolve(library, "curl_mime_data", api.mime_data)},
        {"curl_mime_type", Resolve(library, "curl_mime_type", api.mime_type)},
        {"curl_mime_encoder", Resolve(library, "curl_mime_encoder", api.mime_encoder)},
        {"curl_mime_filedata", Resolve(library, "curl_mime_filedata", api.mime_filedata)},
    };
    for (const Entry& entry : entries) {
        if (!entry.found)
            return entry.name;
    }
    return nullptr;
}

} // namespace

CurlLibrary::CurlLibrary(const char* name) {
    const std::string failed = std::string("libcurl could not be loaded (") + name + "): ";
    platform::SharedLibrary library(name);
    if (!library.loaded()) {
        error_ = failed + library.error();
        return;
    }
    if (const char* missing = ResolveAll(library, api_)) {
        error_ = failed + "no function " + missing;
        return; // closed
    }
    // Left open from here on, also when the set-up fails: a half-done one
    // may have registered exit handlers in the libraries it pulled in.
    library.keepLoaded();
    if (const CURLcode code = api_.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        error_ = failed + "curl_global_init: " + api_.easy_strerror(code);
        return;
    }
    loaded_ = true;
}

void EndWhenGivenUp(const CurlApi& api, CURL* curl, const std::atomic<bool>& givenUp) {
    const auto check = [](void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
        return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
    };
    api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, static_cast<curl_xferinfo_callback>(check));
    api.easy_setopt(curl, CURLOPT_XFERINFODATA, &givenUp);
    api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

const CurlLibrary& Curl() {
    static const CurlLibrary installed(config::kCurlLibrary);
    return installed;
}

} // namespace lanmo::net
