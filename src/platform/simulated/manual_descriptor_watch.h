#pragma once

// A descriptor watch for tests: nothing is polled; the test fires a watch's
// callback itself, as the event loop would when the descriptor is readable.

#include "platform/descriptor_watch.h"

#include <functional>
#include <memory>
#include <vector>

namespace lanmo::platform::simulated {

struct ManualDescriptorWatch : DescriptorWatch {
    struct Entry {
        int fd;
        std::function<void()> readable;
        bool ended = false;
    };
    std::vector<std::shared_ptr<Entry>> entries;

    struct Handle : Watching {
        std::shared_ptr<Entry> entry;
        ~Handle() override { entry->ended = true; }
    };
    std::unique_ptr<Watching> Watch(int fd, std::function<void()> readable) override {
        entries.push_back(std::make_shared<Entry>(Entry{fd, std::move(readable)}));
        auto handle = std::make_unique<Handle>();
        handle->entry = entries.back();
        return handle;
    }
};

} // namespace lanmo::platform::simulated
