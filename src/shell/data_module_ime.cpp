#include "shell/data_module_ime.h"

#include "endpoint/http_server_module.h"
#include "platform/system_services.h"

#include <exception>
#include <stdexcept>

namespace lanmo::shell {

TDataModuleIME::TDataModuleIME(endpoint::TDataModuleHTTPServer& httpServer,
                               platform::SystemServices& system,
                               platform::WindowSystem& windowSystem, Trace trace)
    : httpServer_(httpServer), system_(system), windowSystem_(windowSystem),
      trace_(std::move(trace)) {
    if (trace_)
        trace_("DataModuleIME created");
}

TDataModuleIME::~TDataModuleIME() {
    DataModuleDestroy();
    if (trace_)
        trace_("DataModuleIME destroyed");
}

void TDataModuleIME::DataModuleCreate() {
    system_.RaiseProcessPriority();
    uiThreadId_ = windowSystem_.GetCurrentThreadId();

    // The steps after a failed one still run: the panel needs the tables.
    std::exception_ptr failure;
    try {
        system_.RegisterUrlProtocol("tova", {});
        if (trace_)
            trace_("RegisterUrlProtocol tova");
    } catch (...) {
        failure = std::current_exception();
    }
    if (!httpServer_.Server_Active(kEndpointPort) && !failure)
        failure = std::make_exception_ptr(std::runtime_error(
            "The local presence service could not start: " + httpServer_.errorText()));
    if (trace_)
        trace_("Server_Active");

    loadState_ = LoadState::NotLoaded;
    tables_.create();
    if (trace_)
        trace_("tables created");
    if (failure)
        std::rethrow_exception(failure);
}

void TDataModuleIME::DataModuleDestroy() {
    if (!tables_.created())
        return;
    tables_.free();
    if (trace_)
        trace_("tables freed");
}

} // namespace lanmo::shell
