#pragma once

// How a service program waits until it is asked to stop (Ctrl+C, or the
// system's request to end). Made before any thread starts, so that every
// thread leaves the request to Wait().

namespace lanmo::platform {

class StopRequest {
public:
    StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;
    // Returns once the program is asked to stop.
    void Wait();
};

} // namespace lanmo::platform
