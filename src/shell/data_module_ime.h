#pragma once

#include "dictionary/tables.h"
#include "platform/window_system.h"
#include "shell/load_state.h"

#include <functional>
#include <string_view>

namespace lanmo::endpoint {
class TDataModuleHTTPServer;
}
namespace lanmo::platform {
class SystemServices;
}

namespace lanmo::shell {

// Records each step of start-up and shutdown, for those who need to see the
// order (tests); empty by default.
using Trace = std::function<void(std::string_view step)>;

// The application module: the process-wide state (the dictionary tables,
// LoadState, UIThreadId) and, with its own issue, the tray icon.
class TDataModuleIME {
public:
    TDataModuleIME(endpoint::TDataModuleHTTPServer& httpServer, platform::SystemServices& system,
                   platform::WindowSystem& windowSystem, Trace trace = {});
    ~TDataModuleIME();
    TDataModuleIME(const TDataModuleIME&) = delete;
    TDataModuleIME& operator=(const TDataModuleIME&) = delete;

    // Runs once right after construction. A failure of the protocol
    // registration or of the endpoint is thrown only after the tables and
    // LoadState exist, so the panel can still be built and load.
    void DataModuleCreate();
    void DataModuleDestroy();

    dictionary::Tables& tables() { return tables_; }
    LoadState& loadState() { return loadState_; }
    platform::ThreadId UIThreadId() const { return uiThreadId_; }

    static constexpr std::uint16_t kEndpointPort = 6226;

private:
    endpoint::TDataModuleHTTPServer& httpServer_;
    platform::SystemServices& system_;
    platform::WindowSystem& windowSystem_;
    Trace trace_;
    dictionary::Tables tables_;
    LoadState loadState_ = LoadState::NotLoaded;
    platform::ThreadId uiThreadId_ = 0;
};

} // namespace lanmo::shell
