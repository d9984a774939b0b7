// A request to the loopback endpoint: method, a space, then the document.

#include "endpoint/command_get.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t space = input.find(' ');
    const std::string_view method = input.substr(0, space);
    const std::string_view document =
        space == std::string_view::npos ? "" : input.substr(space + 1);
    const auto request = lanmo::endpoint::MakeRequestInfo(method, document);
    lanmo::endpoint::TResponseInfo response;
    lanmo::endpoint::HTTPServerCommandGet(request, response);
    // Every request is answered with 200; only GET /Key gets the script.
    const bool key = request.Command == "GET" && request.Document == "/Key";
    if (response.ResponseNo != 200 || key != !response.ContentText.empty())
        __builtin_trap();
    return 0;
}
