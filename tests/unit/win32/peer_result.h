#pragma once

// The exit codes of win32_instance_peer, read by the tests that start it.

namespace lanmo::platform::win32::test {

enum class PeerResult : int {
    Done = 0,         // asked and answered; the lock was free; the event is set
    Usage = 2,        // arguments the peer does not know
    NoTransport = 3,  // the transport could not be made
    NoEvent = 4,      // the named event could not be opened
    LockTaken = 10,   // another process holds the lock
    LockFree = 11,    // asked to ask, but found no running instance
    NoReply = 12,     // no reply within 20 s
    OtherWindow = 13, // a reply naming another window than the panel
};

} // namespace lanmo::platform::win32::test
