#include "platform/win32/win32_instance_transport.h"

#include "platform/win32/wide_string.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace lanmo::platform::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"LanmoInstanceWindow";
// Anyone on the desktop can send the message: what waits unread is bounded.
constexpr std::size_t kMaxWaiting = 64;

// The module this code is linked into, also when that is a DLL.
HINSTANCE OwnModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&OwnModule), &module);
    return module;
}

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

class Win32InstanceTransport final : public InstanceTransport {
public:
    Win32InstanceTransport(std::wstring name, UINT message)
        : name_(std::move(name)), message_(message), module_(OwnModule()) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &Win32InstanceTransport::WindowProc;
        windowClass.hInstance = module_;
        windowClass.lpszClassName = kWindowClass;
        // Another transport of this process may have registered it already.
        if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return;
        // Hidden and never activated; a tool window stays off the taskbar.
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kWindowClass, L"", WS_POPUP,
                                  0, 0, 0, 0, nullptr, nullptr, module_, this);
        if (!window_)
            UnregisterClassW(kWindowClass, module_);
    }

    ~Win32InstanceTransport() override {
        if (!window_)
            return;
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        // Fails while another transport's window uses the class, which then
        // unregisters it.
        UnregisterClassW(kWindowClass, module_);
    }

    Win32InstanceTransport(const Win32InstanceTransport&) = delete;
    Win32InstanceTransport& operator=(const Win32InstanceTransport&) = delete;

    bool HasWindow() const { return window_ != nullptr; }

    bool TryLock() override {
        if (!lockTried_) {
            lockTried_ = true;
            HANDLE mutex = CreateMutexW(nullptr, FALSE, name_.c_str());
            const DWORD error = GetLastError();
            // A later instance keeps its handle too; a failure counts as first.
            mutex_.reset(mutex);
            first_ = !mutex || error != ERROR_ALREADY_EXISTS;
        }
        return first_;
    }

    WindowHandle OwnWindow() const override { return reinterpret_cast<WindowHandle>(window_); }

    void SendToRunning(InstanceMessage message) override {
        // Posted, so nothing waits on a hung window; the own process skipped.
        DWORD recipients = BSM_APPLICATIONS;
        BroadcastSystemMessageW(BSF_IGNORECURRENTTASK | BSF_POSTMESSAGE, &recipients, message_,
                                message.code, static_cast<LPARAM>(message.window));
    }

    void PostTo(WindowHandle window, InstanceMessage message) override {
        // The window comes from whoever sent a query: only a real window,
        // never 0 (this thread's queue) or HWND_BROADCAST (everyone).
        HWND target = reinterpret_cast<HWND>(window);
        if (!IsWindow(target))
            return;
        PostMessageW(target, message_, message.code, static_cast<LPARAM>(message.window));
    }

    int Fd() const override { return -1; }

    std::vector<InstanceMessage> Receive() override { return std::exchange(waiting_, {}); }

    void SetMessagesWaitingHandler(std::function<void()> handler) override {
        handler_ = std::move(handler);
    }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self =
            reinterpret_cast<Win32InstanceTransport*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == self->message_) {
            self->Arrived(wParam, lParam);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void Arrived(WPARAM wParam, LPARAM lParam) {
        // Both fields are 32-bit values: a wider code is no code of ours.
        if (wParam > std::numeric_limits<std::uint32_t>::max())
            return;
        if (waiting_.size() < kMaxWaiting)
            waiting_.push_back(
                {static_cast<std::uint32_t>(wParam), static_cast<WindowHandle>(lParam)});
        // A copy: the handler may replace itself or end the transport.
        if (std::function<void()> handler = handler_)
            handler();
    }

    std::wstring name_;
    UINT message_;
    HINSTANCE module_;
    HWND window_ = nullptr;
    UniqueHandle mutex_;
    bool lockTried_ = false;
    bool first_ = false;
    std::vector<InstanceMessage> waiting_;
    std::function<void()> handler_;
};

} // namespace

std::unique_ptr<InstanceTransport> MakeWin32InstanceTransport(std::string_view name) {
    const std::optional<std::wstring> wide = WideFromUtf8(name);
    if (!wide || wide->empty())
        return nullptr;
    const UINT message = RegisterWindowMessageW(wide->c_str());
    if (message == 0)
        return nullptr;
    auto transport = std::make_unique<Win32InstanceTransport>(*wide, message);
    if (!transport->HasWindow())
        return nullptr;
    return transport;
}

} // namespace lanmo::platform::win32
