#include "platform/x11/focus_reader.h"

#include "platform/x11/xcb_reply.h"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace lanmo::platform::x11 {

namespace {

template <typename T> using Reply = XcbReply<T>;

// Errors come back through the reply call (a window that is gone) and are
// dropped here: a missing reply is the answer.
Reply<xcb_get_property_reply_t> Take(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, &error));
    std::free(error);
    return reply;
}

Reply<xcb_query_tree_reply_t> Take(xcb_connection_t* c, xcb_query_tree_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(c, cookie, &error));
    std::free(error);
    return reply;
}

xcb_get_property_cookie_t AskProperty(xcb_connection_t* c, Window window, Atom property,
                                      xcb_atom_t type, std::uint32_t length) {
    return xcb_get_property(c, 0, static_cast<xcb_window_t>(window),
                            static_cast<xcb_atom_t>(property), type, 0, length);
}

} // namespace

// What one batch learnt about windows: their parent, whether they carry
// WM_STATE, their _NET_WM_PID.
struct FocusReader::Asked {
    struct About {
        bool alive = false;
        Window parent = 0;
        Window root = 0;
        bool hasState = false;
        std::optional<unsigned long> pid;
    };
    std::map<Window, About> windows;

    struct Cookies {
        xcb_query_tree_cookie_t tree;
        xcb_get_property_cookie_t state;
        xcb_get_property_cookie_t pid;
    };
    std::map<Window, Cookies> pending;

    void Send(xcb_connection_t* c, const Atoms& atoms, Window window) {
        if (windows.count(window) || pending.count(window))
            return;
        pending[window] = {xcb_query_tree(c, static_cast<xcb_window_t>(window)),
                           AskProperty(c, window, atoms.wmState, XCB_GET_PROPERTY_TYPE_ANY, 0),
                           AskProperty(c, window, atoms.netWmPid, XCB_ATOM_CARDINAL, 1)};
    }

    void Collect(xcb_connection_t* c) {
        for (const auto& [window, cookies] : pending) {
            About& about = windows[window];
            if (const auto tree = Take(c, cookies.tree)) {
                about.alive = true;
                about.parent = tree->parent;
                about.root = tree->root;
            }
            const auto state = Take(c, cookies.state);
            about.hasState = state && state->type != XCB_NONE;
            about.pid = Value32(Take(c, cookies.pid).get(), XCB_ATOM_CARDINAL);
        }
        pending.clear();
    }
};

FocusReader::FocusReader(Display* display, const Atoms& atoms)
    : display_(display), atoms_(atoms), root_(DefaultRootWindow(display)) {}

FocusSnapshot FocusReader::Read() {
    xcb_connection_t* c = XGetXCBConnection(display_);
    const auto focusCookie = xcb_get_input_focus(c);
    const auto checkCookie = AskProperty(c, root_, atoms_.netSupportingWmCheck, XCB_ATOM_WINDOW, 1);
    std::optional<xcb_get_property_cookie_t> selfCookie;
    if (managerCheck_)
        selfCookie = AskProperty(c, managerCheck_, atoms_.netSupportingWmCheck, XCB_ATOM_WINDOW, 1);
    const auto activeCookie = AskProperty(c, root_, atoms_.netActiveWindow, XCB_ATOM_WINDOW, 1);
    Asked asked;
    for (const auto& [window, chain] : chains_)
        for (const Window w : chain)
            asked.Send(c, atoms_, w);

    FocusSnapshot snapshot;
    xcb_generic_error_t* error = nullptr;
    if (const Reply<xcb_get_input_focus_reply_t> focus(
            xcb_get_input_focus_reply(c, focusCookie, &error));
        focus && focus->focus != XCB_NONE && focus->focus != XCB_INPUT_FOCUS_POINTER_ROOT)
        snapshot.focus = focus->focus;
    std::free(error);
    const auto check = Value32(Take(c, checkCookie).get(), XCB_ATOM_WINDOW);
    std::optional<unsigned long> self;
    if (selfCookie)
        self = Value32(Take(c, *selfCookie).get(), XCB_ATOM_WINDOW);
    const auto active = Value32(Take(c, activeCookie).get(), XCB_ATOM_WINDOW);
    asked.Collect(c);

    if (check && *check && *check != managerCheck_) // a manager not seen before
        self = Value32(
            Take(c, AskProperty(c, *check, atoms_.netSupportingWmCheck, XCB_ATOM_WINDOW, 1)).get(),
            XCB_ATOM_WINDOW);
    if (check && *check && self == check) {
        managerCheck_ = *check;
        snapshot.active = active.value_or(0);
    }
    std::vector<Window> windows;
    for (const Window w : {snapshot.focus, snapshot.active.value_or(0)})
        if (w)
            windows.push_back(w);
    Classify(snapshot, windows, asked);
    return snapshot;
}

const WindowFacts& FocusReader::Facts(FocusSnapshot& snapshot, Window window) {
    if (const auto found = snapshot.facts.find(window); found != snapshot.facts.end())
        return found->second;
    Asked asked;
    Classify(snapshot, {window}, asked);
    return snapshot.facts[window];
}

void FocusReader::Classify(FocusSnapshot& snapshot, const std::vector<Window>& windows,
                           Asked& asked) {
    std::vector<Window> unknown;
    for (const Window w : windows) {
        if (snapshot.facts.count(w))
            continue;
        if (const auto chain = KnownChain(w, asked))
            snapshot.facts[w] = FactsOf(*chain, asked);
        else
            unknown.push_back(w);
    }
    if (unknown.empty())
        return;
    xcb_connection_t* c = XGetXCBConnection(display_);
    const auto ancestries = Ancestries(unknown);
    for (const auto& [window, chain] : ancestries)
        if (chain)
            for (const Window w : *chain)
                asked.Send(c, atoms_, w);
    asked.Collect(c);
    for (const auto& [window, chain] : ancestries) {
        snapshot.facts[window] = chain ? FactsOf(*chain, asked) : WindowFacts{};
        if (chain && !chain->empty())
            Remember(window, *chain);
    }
}

// The remembered ancestry of a window, if this batch's answers confirm it.
std::optional<std::vector<Window>> FocusReader::KnownChain(Window window,
                                                           const Asked& asked) const {
    const auto known = chains_.find(window);
    if (known == chains_.end())
        return std::nullopt;
    const std::vector<Window>& chain = known->second;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const auto about = asked.windows.find(chain[i]);
        if (about == asked.windows.end() || !about->second.alive)
            return std::nullopt;
        const Window expected = i + 1 < chain.size() ? chain[i + 1] : about->second.root;
        if (about->second.parent != expected)
            return std::nullopt;
    }
    return chain;
}

// Walks up from every window at once, one round trip per level; nullopt for
// a window that is gone (or whose ancestor went meanwhile).
std::map<Window, std::optional<std::vector<Window>>>
FocusReader::Ancestries(const std::vector<Window>& windows) {
    xcb_connection_t* c = XGetXCBConnection(display_);
    std::map<Window, std::optional<std::vector<Window>>> result;
    std::map<Window, Window> next; // start -> the window to ask about now
    for (const Window w : windows)
        next[w] = w;
    for (auto& [start, at] : next)
        result[start] = std::vector<Window>{};
    while (!next.empty()) {
        std::map<Window, xcb_query_tree_cookie_t> cookies;
        for (const auto& [start, at] : next)
            cookies[start] = xcb_query_tree(c, static_cast<xcb_window_t>(at));
        for (auto& [start, cookie] : cookies) {
            const auto tree = Take(c, cookie);
            auto& chain = result[start];
            const Window at = next[start];
            if (!tree) {
                chain.reset();
                next.erase(start);
                continue;
            }
            if (at == tree->root) {
                next.erase(start);
                continue;
            }
            chain->push_back(at);
            if (tree->parent == tree->root)
                next.erase(start);
            else
                next[start] = tree->parent;
        }
    }
    return result;
}

WindowFacts FocusReader::FactsOf(const std::vector<Window>& chain, const Asked& asked) const {
    WindowFacts facts;
    if (chain.empty())
        return facts;
    facts.exists = true;
    facts.chain = chain;
    facts.client = chain.back();
    for (const Window w : chain) {
        const auto about = asked.windows.find(w);
        if (about != asked.windows.end() && about->second.hasState) {
            facts.client = w;
            break;
        }
    }
    if (const auto about = asked.windows.find(facts.client); about != asked.windows.end())
        facts.clientPid = about->second.pid;
    return facts;
}

void FocusReader::Remember(Window window, const std::vector<Window>& chain) {
    // The windows of the last few sends are all that is worth asking about.
    constexpr std::size_t kRemembered = 8;
    if (chains_.size() >= kRemembered && !chains_.count(window))
        chains_.clear();
    chains_[window] = chain;
}

} // namespace lanmo::platform::x11
