// A second process for the end-to-end tests of the platform layer.
//   platform_probe instance   take the single-instance lock: print "first" and
//                             answer queries (print "show") until stdin
//                             closes, or print "second", ask the running
//                             instance to show, and exit
//   platform_probe type TEXT  type TEXT into the focused window, print
//                             "typed", then wait for stdin to close

#include "platform/text_output.h"
#include "platform/x11/x11_instance_transport.h"
#include "platform/x11/x11_text_route.h"

#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

using namespace lanmo::platform;

namespace {

std::u16string Utf16(const std::string& utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

int RunInstance() {
    InstanceGuard guard(x11::MakeX11InstanceTransport());
    if (!guard.acquire()) {
        Say("second");
        guard.askRunningToShow();
        return 0;
    }
    Say("first");
    guard.onShowRequested = [] { Say("show"); };
    guard.dispatch();
    pollfd fds[2] = {{guard.fd(), POLLIN, 0}, {0, POLLIN, 0}};
    while (::poll(fds, 2, -1) > 0) {
        if (fds[1].revents)
            break; // stdin closed: quit
        guard.dispatch();
    }
    return 0;
}

int RunType(const char* text) {
    auto windows = x11::X11TextRoute::Open();
    if (!windows)
        return 2;
    TextOutput output(*windows);
    output.SendTextToTarget(Utf16(text));
    Say("typed");
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "instance") == 0)
        return RunInstance();
    if (argc == 3 && std::strcmp(argv[1], "type") == 0)
        return RunType(argv[2]);
    std::fprintf(stderr, "usage: platform_probe instance | type TEXT\n");
    return 2;
}
