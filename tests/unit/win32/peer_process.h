#pragma once

// win32_instance_peer, built beside the tests, as a child process.

#include "message_pump.h"
#include "platform/win32/win32_system_services.h"

#include <windows.h>

#include <filesystem>
#include <string>

namespace lanmo::platform::win32::test {

inline std::filesystem::path PeerPath() {
    return Win32SystemServices().OwnExecutablePath().parent_path() / L"win32_instance_peer.exe";
}

// Started with the arguments; ended (if still running) and closed with the object.
class PeerProcess {
public:
    explicit PeerProcess(const std::wstring& arguments) {
        const std::wstring program = PeerPath().wstring();
        std::wstring commandLine = L"\"" + program + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                  nullptr, nullptr, &startup, &info_) != FALSE;
        error_ = started_ ? 0 : GetLastError();
    }
    ~PeerProcess() {
        if (!started_)
            return;
        Kill();
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool Started() const { return started_; }
    DWORD Error() const { return error_; }

    // Runs this thread's message loop until the peer ends: its exit code,
    // or -1 when it did not end in time.
    int Wait(DWORD timeoutMs = 30000) {
        const bool ended = PumpMessagesUntil(
            [&] { return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }, timeoutMs,
            info_.hProcess);
        DWORD code = 0;
        if (!ended || !GetExitCodeProcess(info_.hProcess, &code))
            return -1;
        return static_cast<int>(code);
    }

    void Kill() {
        if (WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(info_.hProcess, 1);
            WaitForSingleObject(info_.hProcess, 10000);
        }
    }

private:
    PROCESS_INFORMATION info_{};
    bool started_ = false;
    DWORD error_ = 0;
};

} // namespace lanmo::platform::win32::test
