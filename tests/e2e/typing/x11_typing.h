#pragma once

// The X11 typing backend opened on a test's own X server, the text output
// over it, and what it told the user it could not type.

#include "platform/text_output.h"
#include "platform/x11/x11_text_route.h"
#include "x_session.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace lanmo::e2e {

struct X11Typing {
    std::unique_ptr<platform::x11::X11TextRoute> windows;
    std::unique_ptr<platform::TextOutput> output;
    std::vector<platform::x11::NotTyped> told;

    explicit X11Typing(const XSession& session) {
        platform::x11::X11Options options;
        options.displayName = session.DisplayName();
        options.restoreKeymapOnSigterm = false; // the test process has its own SIGTERM plans
        windows = platform::x11::X11TextRoute::Open(options);
        if (!windows)
            throw std::runtime_error("X11 backend did not open");
        windows->SetNotTypedNotice([this](platform::x11::NotTyped why) { told.push_back(why); });
        output = std::make_unique<platform::TextOutput>(*windows);
    }
};

} // namespace lanmo::e2e
