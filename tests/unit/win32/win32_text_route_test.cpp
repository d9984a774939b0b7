// The Windows route against real Win32 (Wine, in the Linux build): the text
// output types through it into the focused edit control of another
// thread's window in front, which is read back.

#include "platform/text_output.h"
#include "platform/win32/win32_text_route.h"
#include "platform/win32/win32_user32_calls.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace lanmo::platform::win32 {
namespace {

// An edit control as a window of its own thread, brought to the front.
class EditWindow {
public:
    EditWindow() {
        thread_ = std::thread([this] {
            edit_ = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                    400, 80, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
            error_ = GetLastError();
            SetForegroundWindow(edit_);
            SetFocus(edit_);
            threadId_ = ::GetCurrentThreadId();
            ready_ = true;
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            DestroyWindow(edit_);
        });
        while (!ready_)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~EditWindow() {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    HWND Edit() const { return edit_; }
    DWORD Error() const { return error_; }
    std::u16string Text() const {
        wchar_t text[256] = {};
        SendMessageW(edit_, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
        return std::u16string(reinterpret_cast<const char16_t*>(text));
    }
    // Waits up to 10 s for the text.
    bool Shows(const std::u16string& expected) const {
        for (int i = 0; i < 1000; ++i) {
            if (Text() == expected)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    std::thread thread_;
    HWND edit_ = nullptr;
    DWORD error_ = 0;
    DWORD threadId_ = 0;
    std::atomic<bool> ready_{false};
};

TEST(Win32TextRoute, TextReachesTheFocusedEditOfAnotherThread) {
    EditWindow target;
    Win32User32Calls windows;
    ASSERT_NE(target.Edit(), nullptr) << "no edit window: error " << target.Error();
    ASSERT_EQ(windows.GetForegroundWindow(), reinterpret_cast<WindowHandle>(target.Edit()));
    ASSERT_NE(windows.GetWindowThreadProcessId(windows.GetForegroundWindow()),
              windows.GetCurrentThreadId());
    Win32TextRoute route;
    TextOutput output(route);
    output.SendTextToTarget(u"岚墨，\U00020676 ab");
    EXPECT_TRUE(target.Shows(u"岚墨，\U00020676 ab")) << "the edit did not receive the text";
}

} // namespace
} // namespace lanmo::platform::win32
