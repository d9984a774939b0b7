#include "platform/x11/clipboard_paster.h"

#include "platform/key_symbols.h"
#include "platform/x11/java_text_route.h"
#include "platform/x11/xcb_reply.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lanmo::platform::x11 {

namespace {

using Clock = std::chrono::steady_clock;

struct Format {
    xcb_atom_t target = XCB_NONE;
    xcb_atom_t type = XCB_NONE;
    std::uint8_t format = 8; // bits an item: 8, 16 or 32
    std::vector<std::uint8_t> data;
};
using Formats = std::vector<Format>;

constexpr std::size_t kMaxSaved = 64u << 20;        // bytes of one saved clipboard
constexpr std::size_t kIncrChunk = 256u << 10;      // larger answers go incrementally
constexpr auto kIncrIdle = std::chrono::seconds(5); // a reader that stops reading is dropped
constexpr auto kHandOverTime = std::chrono::seconds(1);

template <class T> using Owned = XcbReply<T>;

// An incremental answer under way: the requestor deletes the property to
// ask for the next chunk; a zero-length chunk ends it.
struct Transfer {
    xcb_window_t requestor;
    xcb_atom_t property;
    std::shared_ptr<const Formats> keep; // the copy `format` points into
    const Format* format;
    std::size_t offset = 0;
    bool ended = false;
    Clock::time_point lastMove;
};

} // namespace

class ClipboardPaster::Server {
public:
    static std::unique_ptr<Server> Connect(const std::string& displayName);
    Server(xcb_connection_t* connection, xcb_window_t window);
    ~Server();

    // Runs the job on the serving thread and waits for it to end.
    void Call(const std::function<void()>& job);
    bool WaitFetched(std::chrono::milliseconds timeout);

    // On the serving thread only.
    bool Save(Clock::time_point deadline);
    bool Offer(std::u32string_view text, std::vector<unsigned long> requestors);
    void Restore();

private:
    enum class Mode { kNone, kOffering, kRestored };

    void Run();
    void Handle(const xcb_generic_event_t* event);
    // Pumps events, each served as usual, until `wanted` accepts one or the
    // deadline passes.
    bool WaitEvent(Clock::time_point deadline,
                   const std::function<bool(const xcb_generic_event_t*)>& wanted);
    void Serve(const xcb_selection_request_event_t& request);
    bool Answer(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    void Put(xcb_window_t requestor, xcb_atom_t property, const Format& format);
    void ContinueTransfer(xcb_window_t requestor, xcb_atom_t property);
    std::vector<xcb_atom_t> Targets() const;
    std::optional<Format> Convert(xcb_atom_t selection, xcb_atom_t target,
                                  Clock::time_point deadline, bool& failed);
    Owned<xcb_get_property_reply_t> TakeProperty(xcb_atom_t property);
    xcb_window_t Owner(xcb_atom_t selection);
    xcb_timestamp_t ServerTime();
    bool Excluded(xcb_atom_t target) const;
    void HandOverToManager();
    void SetFetched(bool fetched, bool lost);

    xcb_connection_t* c_;
    xcb_window_t window_;
    xcb_atom_t clipboard_, targets_, timestamp_, multiple_, utf8_, textPlainUtf8_, incr_, transfer_,
        stamp_, delete_, insertSelection_, insertProperty_, saveTargets_, clipboardManager_;

    // Serving thread only.
    Mode mode_ = Mode::kNone;
    std::string offered_;
    std::optional<std::string> offeredLatin1_;
    std::vector<unsigned long> requestors_;
    std::shared_ptr<const Formats> saved_;
    bool hadOwner_ = false;
    xcb_timestamp_t ownedAt_ = XCB_CURRENT_TIME;
    std::vector<Transfer> transfers_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    bool fetched_ = false;
    bool lost_ = false;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

std::unique_ptr<ClipboardPaster::Server>
ClipboardPaster::Server::Connect(const std::string& displayName) {
    int screenNumber = 0;
    xcb_connection_t* c =
        xcb_connect(displayName.empty() ? nullptr : displayName.c_str(), &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, 0, window, screens.data->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    return std::make_unique<Server>(c, window);
}

ClipboardPaster::Server::Server(xcb_connection_t* connection, xcb_window_t window)
    : c_(connection), window_(window) {
    const std::pair<xcb_atom_t*, const char*> names[] = {
        {&clipboard_, "CLIPBOARD"},
        {&targets_, "TARGETS"},
        {&timestamp_, "TIMESTAMP"},
        {&multiple_, "MULTIPLE"},
        {&utf8_, "UTF8_STRING"},
        {&textPlainUtf8_, "text/plain;charset=utf-8"},
        {&incr_, "INCR"},
        {&transfer_, "LANMO_CLIPBOARD"},
        {&stamp_, "LANMO_TIMESTAMP"},
        {&delete_, "DELETE"},
        {&insertSelection_, "INSERT_SELECTION"},
        {&insertProperty_, "INSERT_PROPERTY"},
        {&saveTargets_, "SAVE_TARGETS"},
        {&clipboardManager_, "CLIPBOARD_MANAGER"},
    };
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const auto& [atom, name] : names)
        cookies.push_back(
            xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c_, cookies[i], nullptr));
        *names[i].first = reply ? reply->atom : XCB_NONE;
    }
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        wake_[0] = wake_[1] = -1;
    thread_ = std::thread([this] { Run(); });
}

ClipboardPaster::Server::~Server() {
    Call([this] { HandOverToManager(); });
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    (void)!::write(wake_[1], "x", 1);
    thread_.join();
    ::close(wake_[0]);
    ::close(wake_[1]);
    xcb_destroy_window(c_, window_);
    xcb_disconnect(c_); // releases whatever selection is still ours
}

void ClipboardPaster::Server::Call(const std::function<void()>& job) {
    std::promise<void> done;
    auto finished = done.get_future();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back([&] {
            job();
            done.set_value();
        });
    }
    (void)!::write(wake_[1], "x", 1);
    finished.wait();
}

void ClipboardPaster::Server::Run() {
    for (;;) {
        std::deque<std::function<void()>> jobs;
        {
            std::lock_guard lock(mutex_);
            jobs.swap(jobs_);
            if (stop_ && jobs.empty())
                return;
        }
        for (auto& job : jobs)
            job();
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
            Handle(event);
            std::free(event);
        }
        const auto now = Clock::now();
        std::erase_if(transfers_,
                      [now](const Transfer& t) { return now - t.lastMove > kIncrIdle; });
        xcb_flush(c_);
        pollfd fds[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
        const bool broken = xcb_connection_has_error(c_) != 0;
        ::poll(broken ? fds + 1 : fds, broken ? 1 : 2, transfers_.empty() ? -1 : 1000);
        char drain[64];
        while (::read(wake_[0], drain, sizeof drain) > 0) {
        }
    }
}

bool ClipboardPaster::Server::WaitEvent(
    Clock::time_point deadline, const std::function<bool(const xcb_generic_event_t*)>& wanted) {
    xcb_flush(c_);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
            const bool found = wanted(event);
            Handle(event);
            std::free(event);
            if (found)
                return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(c_))
            return false;
        pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(std::max<long long>(1, left.count())));
    }
}

void ClipboardPaster::Server::Handle(const xcb_generic_event_t* event) {
    switch (event->response_type & 0x7F) {
    case XCB_SELECTION_REQUEST:
        Serve(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
        break;
    case XCB_SELECTION_CLEAR: {
        const auto* clear = reinterpret_cast<const xcb_selection_clear_event_t*>(event);
        if (clear->selection == clipboard_ && clear->owner == window_) {
            // Another program copied something: its content is newer.
            mode_ = Mode::kNone;
            saved_.reset();
            SetFetched(false, true);
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->state == XCB_PROPERTY_DELETE && notify->window != window_)
            ContinueTransfer(notify->window, notify->atom);
        break;
    }
    default:
        break; // errors of unchecked requests (a vanished requestor) among them
    }
}

void ClipboardPaster::Server::Serve(const xcb_selection_request_event_t& request) {
    // Obsolete clients name no property: the target stands in.
    const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
    xcb_selection_notify_event_t reply{};
    reply.response_type = XCB_SELECTION_NOTIFY;
    reply.time = request.time;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.property = XCB_NONE;
    const bool ours = request.selection == clipboard_ && request.owner == window_;
    const bool text = request.target != targets_ && request.target != timestamp_;
    const bool answered =
        ours && mode_ != Mode::kNone && Answer(request.requestor, request.target, property);
    if (answered)
        reply.property = property;
    xcb_send_event(c_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&reply));
    xcb_flush(c_);
    const bool expected = requestors_.empty() || std::find(requestors_.begin(), requestors_.end(),
                                                           request.requestor) != requestors_.end();
    if (answered && text && mode_ == Mode::kOffering && expected)
        SetFetched(true, false);
}

bool ClipboardPaster::Server::Answer(xcb_window_t requestor, xcb_atom_t target,
                                     xcb_atom_t property) {
    if (target == targets_) {
        const auto list = Targets();
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(list.size()), list.data());
        return true;
    }
    if (target == timestamp_) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1,
                            &ownedAt_);
        return true;
    }
    if (mode_ == Mode::kOffering) {
        const std::string* text = target == utf8_ || target == textPlainUtf8_   ? &offered_
                                  : target == XCB_ATOM_STRING && offeredLatin1_ ? &*offeredLatin1_
                                                                                : nullptr;
        if (!text)
            return false;
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, target, 8,
                            static_cast<std::uint32_t>(text->size()), text->data());
        return true;
    }
    if (!saved_)
        return false;
    const auto found = std::find_if(saved_->begin(), saved_->end(),
                                    [target](const Format& f) { return f.target == target; });
    if (found == saved_->end())
        return false;
    Put(requestor, property, *found);
    return true;
}

void ClipboardPaster::Server::Put(xcb_window_t requestor, xcb_atom_t property,
                                  const Format& format) {
    const std::size_t itemSize = format.format / 8u;
    if (format.data.size() <= kIncrChunk) {
        xcb_change_property(
            c_, XCB_PROP_MODE_REPLACE, requestor, property, format.type, format.format,
            static_cast<std::uint32_t>(format.data.size() / itemSize), format.data.data());
        return;
    }
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE; // only our connection's interest
    xcb_change_window_attributes(c_, requestor, XCB_CW_EVENT_MASK, &mask);
    const auto size = static_cast<std::uint32_t>(format.data.size());
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, incr_, 32, 1, &size);
    std::erase_if(transfers_, [&](const Transfer& t) {
        return t.requestor == requestor && t.property == property;
    });
    transfers_.push_back({requestor, property, saved_, &format, 0, false, Clock::now()});
}

void ClipboardPaster::Server::ContinueTransfer(xcb_window_t requestor, xcb_atom_t property) {
    const auto found = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
        return t.requestor == requestor && t.property == property;
    });
    if (found == transfers_.end())
        return;
    Transfer& t = *found;
    if (t.ended) {
        transfers_.erase(found);
        const bool more = std::any_of(transfers_.begin(), transfers_.end(),
                                      [&](const Transfer& o) { return o.requestor == requestor; });
        if (!more) {
            const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(c_, requestor, XCB_CW_EVENT_MASK, &none);
        }
        return;
    }
    const std::size_t itemSize = t.format->format / 8u;
    std::size_t chunk = std::min(kIncrChunk, t.format->data.size() - t.offset);
    chunk -= chunk % itemSize;
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, t.format->type,
                        t.format->format, static_cast<std::uint32_t>(chunk / itemSize),
                        t.format->data.data() + t.offset);
    t.offset += chunk;
    t.ended = chunk == 0;
    t.lastMove = Clock::now();
}

std::vector<xcb_atom_t> ClipboardPaster::Server::Targets() const {
    std::vector<xcb_atom_t> list{targets_, timestamp_};
    if (mode_ == Mode::kOffering) {
        list.push_back(utf8_);
        list.push_back(textPlainUtf8_);
        if (offeredLatin1_)
            list.push_back(XCB_ATOM_STRING);
    } else if (saved_) {
        for (const Format& f : *saved_)
            list.push_back(f.target);
    }
    return list;
}

bool ClipboardPaster::Server::Excluded(xcb_atom_t target) const {
    // Answered by the paster itself, or asking the owner to act rather than
    // to tell.
    for (const xcb_atom_t special : {xcb_atom_t{XCB_NONE}, targets_, timestamp_, multiple_, delete_,
                                     insertSelection_, insertProperty_, saveTargets_})
        if (target == special)
            return true;
    return false;
}

xcb_window_t ClipboardPaster::Server::Owner(xcb_atom_t selection) {
    Owned<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection), nullptr));
    return reply ? reply->owner : XCB_NONE;
}

xcb_timestamp_t ClipboardPaster::Server::ServerTime() {
    // A zero-length append changes nothing but brings the server's time.
    xcb_change_property(c_, XCB_PROP_MODE_APPEND, window_, stamp_, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    WaitEvent(Clock::now() + std::chrono::seconds(1), [&](const xcb_generic_event_t* event) {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY || notify->window != window_ ||
            notify->atom != stamp_)
            return false;
        time = notify->time;
        return true;
    });
    return time;
}

Owned<xcb_get_property_reply_t> ClipboardPaster::Server::TakeProperty(xcb_atom_t property) {
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c_,
        xcb_get_property(c_, 1, window_, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxSaved / 4 + 1),
        nullptr));
    if (reply && reply->bytes_after > 0)
        return nullptr; // more than the paster keeps
    return reply;
}

std::optional<Format> ClipboardPaster::Server::Convert(xcb_atom_t selection, xcb_atom_t target,
                                                       Clock::time_point deadline, bool& failed) {
    xcb_convert_selection(c_, window_, selection, target, transfer_, XCB_CURRENT_TIME);
    xcb_atom_t property = XCB_NONE;
    const bool answered = WaitEvent(deadline, [&](const xcb_generic_event_t* event) {
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY || notify->requestor != window_ ||
            notify->selection != selection || notify->target != target)
            return false;
        property = notify->property;
        return true;
    });
    if (!answered) {
        failed = true;
        return std::nullopt;
    }
    if (property == XCB_NONE)
        return std::nullopt; // refused: the owner cannot give this target after all
    auto reply = TakeProperty(property);
    if (!reply) {
        failed = true;
        return std::nullopt;
    }
    const auto bytes = [](const xcb_get_property_reply_t& r) {
        const auto* first = static_cast<const std::uint8_t*>(xcb_get_property_value(&r));
        return std::vector<std::uint8_t>(first, first + xcb_get_property_value_length(&r));
    };
    if (reply->type != incr_)
        return Format{target, reply->type, reply->format, bytes(*reply)};

    // Incremental: every new value of the property is the next chunk, a
    // zero-length one ends it; reading it (with delete) asks for more.
    Format result{target, XCB_NONE, 8, {}};
    for (;;) {
        const bool more = WaitEvent(deadline, [&](const xcb_generic_event_t* event) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            return (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                   notify->window == window_ && notify->atom == property &&
                   notify->state == XCB_PROPERTY_NEW_VALUE;
        });
        auto chunk = more ? TakeProperty(property) : nullptr;
        if (!chunk) {
            failed = true;
            return std::nullopt;
        }
        if (xcb_get_property_value_length(chunk.get()) == 0)
            return result;
        result.type = chunk->type;
        result.format = chunk->format;
        const auto part = bytes(*chunk);
        result.data.insert(result.data.end(), part.begin(), part.end());
        if (result.data.size() > kMaxSaved) {
            failed = true;
            return std::nullopt;
        }
    }
}

bool ClipboardPaster::Server::Save(Clock::time_point deadline) {
    const xcb_window_t owner = Owner(clipboard_);
    if (owner == window_ && mode_ == Mode::kRestored && saved_)
        return true; // the clipboard is still the copy we serve
    if (owner == XCB_NONE) {
        saved_ = std::make_shared<const Formats>();
        hadOwner_ = false;
        return true;
    }
    bool failed = false;
    const auto targets = Convert(clipboard_, targets_, deadline, failed);
    if (!targets || targets->format != 32)
        return false;
    std::vector<xcb_atom_t> atoms(targets->data.size() / 4);
    std::memcpy(atoms.data(), targets->data.data(), atoms.size() * 4);
    Formats copy;
    std::size_t total = 0;
    for (const xcb_atom_t target : atoms) {
        if (Excluded(target) || std::any_of(copy.begin(), copy.end(), [target](const Format& f) {
                return f.target == target;
            }))
            continue;
        auto format = Convert(clipboard_, target, deadline, failed);
        if (failed)
            return false;
        if (!format)
            continue;
        total += format->data.size();
        if (total > kMaxSaved)
            return false;
        copy.push_back(std::move(*format));
    }
    saved_ = std::make_shared<const Formats>(std::move(copy));
    hadOwner_ = true;
    return true;
}

bool ClipboardPaster::Server::Offer(std::u32string_view text,
                                    std::vector<unsigned long> requestors) {
    requestors_ = std::move(requestors);
    offered_ = Utf8(text);
    offeredLatin1_.reset();
    if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c <= 0xFF; }))
        offeredLatin1_.emplace(text.begin(), text.end());
    SetFetched(false, false);
    mode_ = Mode::kOffering;
    ownedAt_ = ServerTime();
    xcb_set_selection_owner(c_, window_, clipboard_, ownedAt_);
    if (Owner(clipboard_) == window_)
        return true;
    mode_ = Mode::kNone;
    return false;
}

void ClipboardPaster::Server::Restore() {
    if (Owner(clipboard_) != window_) {
        mode_ = Mode::kNone; // another program copied meanwhile: leave it its clipboard
        saved_.reset();
        return;
    }
    if (hadOwner_ && saved_) {
        mode_ = Mode::kRestored;
        ownedAt_ = ServerTime();
        xcb_set_selection_owner(c_, window_, clipboard_, ownedAt_);
    } else {
        mode_ = Mode::kNone;
        saved_.reset();
        xcb_set_selection_owner(c_, XCB_NONE, clipboard_, ServerTime());
    }
    xcb_flush(c_);
}

void ClipboardPaster::Server::HandOverToManager() {
    // The copy would end with the panel: a clipboard manager, if one runs,
    // keeps it (ICCCM's SAVE_TARGETS).
    if (mode_ != Mode::kRestored || Owner(clipboard_) != window_ ||
        Owner(clipboardManager_) == XCB_NONE)
        return;
    bool failed = false;
    Convert(clipboardManager_, saveTargets_, Clock::now() + kHandOverTime, failed);
}

void ClipboardPaster::Server::SetFetched(bool fetched, bool lost) {
    {
        std::lock_guard lock(mutex_);
        fetched_ = fetched;
        lost_ = lost;
    }
    changed_.notify_all();
}

bool ClipboardPaster::Server::WaitFetched(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [this] { return fetched_ || lost_; });
    return fetched_;
}

std::unique_ptr<ClipboardPaster> ClipboardPaster::Open(const std::string& displayName) {
    auto server = Server::Connect(displayName);
    if (!server)
        return nullptr;
    return std::unique_ptr<ClipboardPaster>(new ClipboardPaster(std::move(server)));
}

ClipboardPaster::ClipboardPaster(std::unique_ptr<Server> server) : server_(std::move(server)) {}

ClipboardPaster::~ClipboardPaster() = default;

bool ClipboardPaster::Save(std::chrono::milliseconds timeout) {
    bool saved = false;
    const auto deadline = Clock::now() + timeout;
    server_->Call([&] { saved = server_->Save(deadline); });
    return saved;
}

bool ClipboardPaster::Offer(std::u32string_view text, std::vector<unsigned long> requestors) {
    bool owned = false;
    server_->Call([&] { owned = server_->Offer(text, std::move(requestors)); });
    return owned;
}

bool ClipboardPaster::WaitFetched(std::chrono::milliseconds timeout) {
    return server_->WaitFetched(timeout);
}

void ClipboardPaster::Restore() {
    server_->Call([&] { server_->Restore(); });
}

} // namespace lanmo::platform::x11
