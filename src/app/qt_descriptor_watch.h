#pragma once

// Descriptors watched by Qt's event loop (a socket notifier each).

#include "platform/descriptor_watch.h"

namespace lanmo::app {

class QtDescriptorWatch final : public platform::DescriptorWatch {
public:
    std::unique_ptr<Watching> Watch(int fd, std::function<void()> readable) override;
};

} // namespace lanmo::app
