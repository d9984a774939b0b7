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

using Plan = SigtermKeymapRestore::Plan;

// Read by the signal handler only; set before it is installed. The plan
// changes with what is bound: the handler takes whichever is current when
// it runs, and every plan lives until the handler is removed.
int restoreFd = -1;
std::atomic<const Plan*> restorePlan{nullptr};
std::size_t restoreSkip = 0; // bytes left of an event Drain read only in part
struct sigaction previousAction {};

// Everything below runs in the handler: write, read and poll only.

bool WriteAll(const unsigned char* bytes, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t written = ::write(restoreFd, bytes + done, length - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Waits at most a second for each piece.
bool ReadExactly(unsigned char* into, std::size_t length) {
    std::size_t have = 0;
    pollfd readable{restoreFd, POLLIN, 0};
    while (have < length) {
        if (::poll(&readable, 1, 1000) <= 0)
            return false;
        const ssize_t got = ::read(restoreFd, into + have, length - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        have += static_cast<std::size_t>(got);
    }
    return true;
}

// The first 32 bytes of the next reply, past what is left of an event that
// Drain read in part and past events and errors.
bool ReadReplyHeader(unsigned char (&header)[32], std::size_t& skip) {
    while (skip > 0) {
        unsigned char discard[32];
        const std::size_t n = std::min(skip, sizeof discard);
        if (!ReadExactly(discard, n))
            return false;
        skip -= n;
    }
    do {
        if (!ReadExactly(header, sizeof header))
            return false;
    } while (header[0] != 1);
    return true;
}

// Whether every level of the keycode that has a keysym has this one.
bool CarriesOnly(const std::uint32_t* keysyms, unsigned perKeycode, KeySym ours) {
    bool found = false;
    for (unsigned i = 0; i < perKeycode; ++i) {
        if (keysyms[i] == NoSymbol)
            continue;
        if (keysyms[i] != ours)
            return false;
        found = true;
    }
    return found;
}

// A core ChangeKeyboardMapping request (opcode 100) setting one keycode to
// NoSymbol on every level.
bool WriteUnbind(KeyCode code, unsigned perKeycode) {
    static const unsigned char kNoSymbols[255 * 4] = {};
    const auto length = static_cast<std::uint16_t>(2 + perKeycode);
    unsigned char request[8] = {100, 1, 0, 0, code, static_cast<unsigned char>(perKeycode), 0, 0};
    std::memcpy(request + 2, &length, sizeof length); // the connection speaks our byte order
    return WriteAll(request, sizeof request) && WriteAll(kNoSymbols, perKeycode * 4);
}

void Restore(const Plan& plan) {
    std::size_t skip = restoreSkip;
    unsigned char header[32];
    if (!WriteAll(plan.query.data(), plan.query.size()))
        return;
    if (!plan.bound.empty() && ReadReplyHeader(header, skip)) {
        const unsigned perKeycode = header[1];
        const KeyCode first = plan.bound.front().first;
        const int count = plan.bound.back().first - first + 1;
        std::uint32_t keysyms[255];
        std::size_t next = 0;
        for (int i = 0; i < count; ++i) {
            if (!ReadExactly(reinterpret_cast<unsigned char*>(keysyms), perKeycode * 4))
                break;
            const auto code = static_cast<KeyCode>(first + i);
            if (plan.bound[next].first != code)
                continue;
            if (CarriesOnly(keysyms, perKeycode, plan.bound[next].second) &&
                !WriteUnbind(code, perKeycode))
                return;
            ++next;
        }
    }
    // Wait for the reply to the trailing GetInputFocus: the server has then
    // applied the requests. Leaving earlier (with its events unread) would
    // reset the connection and could lose them.
    if (WriteAll(plan.finish.data(), plan.finish.size()))
        ReadReplyHeader(header, skip);
}

void OnSigterm(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    if (const Plan* plan = restorePlan.exchange(nullptr)) // once
        Restore(*plan);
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

// A GrabServer (opcode 36) and a GetKeyboardMapping (101) of the keycodes
// from the first bound to the last; ChangeKeyboardControl requests (102)
// switching auto-repeat back on, an UngrabServer (37), then a request with
// a reply.
Plan MakePlan(std::vector<SigtermKeymapRestore::Bound> bound,
              const std::vector<KeyCode>& repeating) {
    std::sort(bound.begin(), bound.end());
    Plan plan;
    if (!bound.empty()) {
        Append<std::uint8_t>(plan.query, 36);
        Append<std::uint8_t>(plan.query, 0);
        Append<std::uint16_t>(plan.query, 1);
        Append<std::uint8_t>(plan.query, 101);
        Append<std::uint8_t>(plan.query, 0);
        Append<std::uint16_t>(plan.query, 2);
        Append<std::uint8_t>(plan.query, bound.front().first);
        Append<std::uint8_t>(
            plan.query, static_cast<std::uint8_t>(bound.back().first - bound.front().first + 1));
        Append<std::uint16_t>(plan.query, 0);
    }
    for (const KeyCode code : repeating) {
        Append<std::uint8_t>(plan.finish, 102);
        Append<std::uint8_t>(plan.finish, 0);
        Append<std::uint16_t>(plan.finish, 4);
        Append<std::uint32_t>(plan.finish, KBKey | KBAutoRepeatMode); // values in mask order
        Append<std::uint32_t>(plan.finish, code);
        Append<std::uint32_t>(plan.finish, AutoRepeatModeOn);
    }
    Append<std::uint8_t>(plan.finish, 37);
    Append<std::uint8_t>(plan.finish, 0);
    Append<std::uint16_t>(plan.finish, 1);
    Append<std::uint8_t>(plan.finish, 43); // GetInputFocus, only for its reply
    Append<std::uint8_t>(plan.finish, 0);
    Append<std::uint16_t>(plan.finish, 1);
    plan.bound = std::move(bound);
    return plan;
}

} // namespace

SigtermKeymapRestore::SigtermKeymapRestore(const std::string& displayName,
                                           const std::vector<Bound>& bound,
                                           const std::vector<KeyCode>& repeating) {
    if (restoreFd >= 0)
        return;
    display_ = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display_)
        return;
    XSync(display_, False); // nothing of Xlib's may be left to send
    restoreFd = ConnectionNumber(display_);
    Update(bound, repeating);

    struct sigaction action {};
    action.sa_sigaction = OnSigterm;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    installed_ = ::sigaction(SIGTERM, &action, &previousAction) == 0;
    if (!installed_) {
        restoreFd = -1;
        restorePlan = nullptr;
    }
}

void SigtermKeymapRestore::Update(const std::vector<Bound>& bound,
                                  const std::vector<KeyCode>& repeating) {
    if (!display_ || (!plans_.empty() && bound == bound_ && repeating == repeating_))
        return;
    bound_ = bound;
    repeating_ = repeating;
    plans_.push_back(std::make_unique<const Plan>(MakePlan(bound, repeating)));
    restorePlan = plans_.back().get();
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
        restorePlan = nullptr;
    }
    if (display_)
        XCloseDisplay(display_);
}

} // namespace lanmo::platform::x11
