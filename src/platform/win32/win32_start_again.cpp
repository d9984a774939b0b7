#include "platform/start_again.h"

#include "platform/win32/win32_error_text.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace lanmo::platform {

bool StartAgain(char**) {
    // The whole command line as it was given, program path and quoting kept.
    std::wstring commandLine = GetCommandLineW();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "lanmo: cannot start again: %s\n",
                     win32::ErrorText(GetLastError()).c_str());
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

} // namespace lanmo::platform
