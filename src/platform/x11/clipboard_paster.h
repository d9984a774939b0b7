#pragma once

// Lends the CLIPBOARD to a paste and gives the user's clipboard back after.
//
// An X selection lives in its owner: whoever owns the CLIPBOARD must answer
// every SelectionRequest for as long as it owns it, also while the panel's
// user-interface thread waits for a paste to be fetched, and afterwards, when
// the restored copy is served. So the paster has a connection of its own and
// one thread that alone uses it; the caller hands it jobs and waits, always
// with a time-out. The connection is XCB, not Xlib: XCB reports a protocol
// error to the request that caused it, where Xlib calls one process-wide
// handler that the user-interface thread swaps (ErrorTrap) without a lock.
//
// Saving reads TARGETS from the owner and then every target it lists
// (incrementally, INCR, when the owner sends it so). Restoring makes the
// paster the owner of that copy, with every target and type as read (X
// cannot hand ownership back), under a new timestamp so that programs that
// watch the clipboard see a change; an empty clipboard is left without owner
// again. The copy is served until another program takes the clipboard.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lanmo::platform::x11 {

class ClipboardPaster {
public:
    // nullptr when the display cannot be opened.
    static std::unique_ptr<ClipboardPaster> Open(const std::string& displayName);
    ~ClipboardPaster();
    ClipboardPaster(const ClipboardPaster&) = delete;
    ClipboardPaster& operator=(const ClipboardPaster&) = delete;

    // Copies the clipboard as it is now; free when the paster still holds
    // its own restored copy. False when the owner offers no TARGETS, does
    // not answer in time or offers more than the paster keeps.
    bool Save(std::chrono::milliseconds timeout);
    // Owns the clipboard with this text; true once the server agrees. Only a
    // fetch by one of the given windows counts as the paste (none: any): a
    // clipboard manager that copies every new content must not end the wait.
    bool Offer(std::u32string_view text, std::vector<unsigned long> requestors);
    // Waits until the text has been fetched as text.
    bool WaitFetched(std::chrono::milliseconds timeout);
    // Puts back what Save copied, unless another program has taken the
    // clipboard meanwhile (its content is newer).
    void Restore();

    class Server;

private:
    explicit ClipboardPaster(std::unique_ptr<Server> server);
    std::unique_ptr<Server> server_;
};

} // namespace lanmo::platform::x11
