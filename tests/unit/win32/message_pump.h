#pragma once

// Runs this thread's message loop, where Win32 delivers instance messages,
// for the tests and their peer program.

#include <windows.h>

#include <functional>

namespace lanmo::platform::win32::test {

// Dispatches messages until done() holds or the time is up; true when done.
// A handle whose signal may make done() hold wakes the wait too.
inline bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs,
                              HANDLE alsoWakeOn = nullptr) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        MsgWaitForMultipleObjects(alsoWakeOn ? 1 : 0, alsoWakeOn ? &alsoWakeOn : nullptr, FALSE,
                                  static_cast<DWORD>(deadline - now), QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

} // namespace lanmo::platform::win32::test
