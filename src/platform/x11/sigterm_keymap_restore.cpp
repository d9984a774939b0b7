#include "platform/x11/sigterm_keymap_restore.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lanmo::platform::x11 {

namespace {

// Read by the signal handler only; set before it is installed. The requests
// change with the spare keycodes: the handler takes whichever set is current
// when it runs, and every set lives until the handler is removed.
int restoreFd = -1;
std::atomic<const std::vector<unsigned char>*> restoreRequests{nullptr};
std::size_t restoreSkip = 0; // bytes left of an event Drain read only in part
struct sigaction previousAction {};

void OnSigterm(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const std::vector<unsigned char>* requests = restoreRequests.exchange(nullptr); // once
    const unsigned char* restoreBytes = requests ? requests->data() : nullptr;
    const std::size_t restoreLength = requests ? requests->size() : 0;
    std::size_t done = 0;
    while (done < restoreLength) {
        const ssize_t written = ::write(restoreFd, restoreBytes + done, restoreLength - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += static_cast<std::size_t>(written);
    }
    // Wait for the reply to the trailing GetInputFocus: the server has then
    // applied the requests. Leaving earlier (with its events unread) would
    // reset the connection and could lose them.
    if (requests && done == restoreLength) {
        unsigned char reply[32];
        std::size_t have = 0;
        std::size_t skip = restoreSkip;
        pollfd readable{restoreFd, POLLIN, 0};
        while (::poll(&readable, 1, 1000) > 0) {
            unsigned char discard[32];
            const ssize_t got = skip ? ::read(restoreFd, discard, std::min(skip, sizeof discard))
                                     : ::read(restoreFd, reply + have, sizeof reply - have);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            if (skip) {
                skip -= static_cast<std::size_t>(got);
                continue;
            }
            have += static_cast<std::size_t>(got);
            if (have < sizeof reply)
                continue;
            if (reply[0] == 1) // a reply, not an event or error
                break;
            have = 0;
        }
    }
    errno = savedErrno;

    if (previousAction.sa_flags & SA_SIGINFO) {
        previousAction.sa_sigaction(signal, info, context);
    } else if (previousAction.sa_handler == SIG_DFL) {
        ::sigaction(SIGTERM, &previousAction, nullptr);
        ::raise(SIGTERM);
    } else if (previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(signal);
    }
}

template <typename T> void Append(std::vector<unsigned char>& out, T value) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value); // the connection speaks our byte order
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// Core ChangeKeyboardMapping requests (opcode 100) setting each run of
// consecutive keycodes to NoSymbol, ChangeKeyboardControl requests (102)
// switching auto-repeat back on, then a request with a reply.
std::vector<unsigned char> EncodeRestore(std::vector<KeyCode> keycodes, int perKeycode,
                                         const std::vector<KeyCode>& repeating) {
    std::sort(keycodes.begin(), keycodes.end());
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i < keycodes.size();) {
        std::size_t run = 1;
        while (i + run < keycodes.size() && keycodes[i + run] == keycodes[i] + run)
            ++run;
        Append<std::uint8_t>(out, 100);
        Append<std::uint8_t>(out, static_cast<std::uint8_t>(run));
        Append<std::uint16_t>(out, static_cast<std::uint16_t>(2 + run * perKeycode));
        Append<std::uint8_t>(out, keycodes[i]);
        Append<std::uint8_t>(out, static_cast<std::uint8_t>(perKeycode));
        Append<std::uint16_t>(out, 0);
        for (std::size_t k = 0; k < run * static_cast<std::size_t>(perKeycode); ++k)
            Append<std::uint32_t>(out, 0);
        i += run;
    }
    for (const KeyCode code : repeating) {
        Append<std::uint8_t>(out, 102);
        Append<std::uint8_t>(out, 0);
        Append<std::uint16_t>(out, 4);
        Append<std::uint32_t>(out, KBKey | KBAutoRepeatMode); // values follow in mask order
        Append<std::uint32_t>(out, code);
        Append<std::uint32_t>(out, AutoRepeatModeOn);
    }
    Append<std::uint8_t>(out, 43); // GetInputFocus, only for its reply
    Append<std::uint8_t>(out, 0);
    Append<std::uint16_t>(out, 1);
    return out;
}

} // namespace

SigtermKeymapRestore::SigtermKeymapRestore(const std::string& displayName,
                                           const std::vector<KeyCode>& keycodes,
                                           int keysymsPerKeycode,
                                           const std::vector<KeyCode>& repeating) {
    if (restoreFd >= 0 || keysymsPerKeycode <= 0)
        return;
    display_ = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display_)
        return;
    XSync(display_, False); // nothing of Xlib's may be left to send
    restoreFd = ConnectionNumber(display_);
    Update(keycodes, keysymsPerKeycode, repeating);

    struct sigaction action {};
    action.sa_sigaction = OnSigterm;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    installed_ = ::sigaction(SIGTERM, &action, &previousAction) == 0;
    if (!installed_) {
        restoreFd = -1;
        restoreRequests = nullptr;
    }
}

void SigtermKeymapRestore::Update(const std::vector<KeyCode>& keycodes, int keysymsPerKeycode,
                                  const std::vector<KeyCode>& repeating) {
    if (!display_ || (!requests_.empty() && keycodes == keycodes_ && repeating == repeating_ &&
                      keysymsPerKeycode == keysymsPerKeycode_))
        return;
    keycodes_ = keycodes;
    repeating_ = repeating;
    keysymsPerKeycode_ = keysymsPerKeycode;
    requests_.push_back(std::make_unique<const std::vector<unsigned char>>(
        EncodeRestore(keycodes, keysymsPerKeycode, repeating)));
    restoreRequests = requests_.back().get();
}

void SigtermKeymapRestore::Drain() {
    if (!installed_)
        return;
    unsigned char buffer[4096];
    while (true) {
        const ssize_t got = ::recv(restoreFd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0)
            break;
        // Every event is 32 bytes: remember how much of a split one is left.
        const std::size_t n = static_cast<std::size_t>(got);
        const std::size_t fromSplit = std::min(n, restoreSkip);
        restoreSkip = (32 - (n - fromSplit) % 32) % 32 + (restoreSkip - fromSplit);
    }
}

SigtermKeymapRestore::~SigtermKeymapRestore() {
    if (installed_) {
        ::sigaction(SIGTERM, &previousAction, nullptr);
        restoreFd = -1;
        restoreRequests = nullptr;
    }
    if (display_)
        XCloseDisplay(display_);
}

} // namespace lanmo::platform::x11
