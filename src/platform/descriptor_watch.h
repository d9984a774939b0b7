#pragma once

// How a backend has its connection read as events arrive: the application's
// event loop watches the descriptor and calls back on the user-interface
// thread. A connection read only when the panel types would fill up while
// the user works elsewhere, and the compositor or server would drop it.

#include <functional>
#include <memory>

namespace lanmo::platform {

class DescriptorWatch {
public:
    // Watching lasts as long as this lives.
    class Watching {
    public:
        virtual ~Watching() = default;
    };

    virtual ~DescriptorWatch() = default;
    // `readable` runs whenever `fd` has something to read or was hung up;
    // it may destroy the returned object from inside the call.
    virtual std::unique_ptr<Watching> Watch(int fd, std::function<void()> readable) = 0;
};

} // namespace lanmo::platform
