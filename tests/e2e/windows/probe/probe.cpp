// probe.exe: what the Windows e2e tests ask Wine's windows, answered as one
// UTF-8 line on standard output.
//   probe text CLASS-OR-TITLE-PART   the text of that window's EDIT child
//   probe foreground                 class and title of the foreground
//                                    window, then of the focus owner
//   probe wait-window TITLE-PART MS  waits for a visible top-level window;
//                                    its class, title, and its client
//                                    area's left, top, width and height
//   probe watch CLASS-OR-TITLE MS    that window's EDIT text now, then again
//                                    each time it changes, for MS; polled
//                                    in this process every millisecond, so
//                                    that a reader can time a change without
//                                    paying for a probe start per look
// Text is escaped (\\, \r, \n, \t) so that every answer is one line.
// Exit status 0, or 1 when the window is not there, 2 for bad usage.

#include <windows.h>

#include <cwchar>
#include <string>
#include <utility>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

std::string Escaped(const std::wstring& text) {
    std::string out;
    for (const char c : Utf8(text)) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Straight to the handle: no C runtime text mode to turn \n into \r\n.
void PrintLine(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), DWORD(text.size()), &written, nullptr);
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// WM_GETTEXT works across processes for any window; GetWindowText does not
// for controls of another process.
std::wstring TextOf(HWND window) {
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(std::size_t(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(window, WM_GETTEXT, WPARAM(text.size()),
                                        reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::size_t(copied));
    return text;
}

std::string Describe(HWND window) {
    if (!window)
        return "-\t-";
    return Escaped(ClassOf(window)) + "\t" + Escaped(TextOf(window));
}

struct Search {
    std::wstring what;
    bool byClass = true;
    bool visibleOnly = false;
    HWND found = nullptr;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<Search*>(data);
    if (search.visibleOnly && !IsWindowVisible(window))
        return TRUE;
    const bool match = (search.byClass && ClassOf(window) == search.what) ||
                       TextOf(window).find(search.what) != std::wstring::npos;
    if (match)
        search.found = window;
    return !match;
}

BOOL CALLBACK MatchEdit(HWND window, LPARAM data) {
    auto& found = *reinterpret_cast<HWND*>(data);
    if (_wcsicmp(ClassOf(window).c_str(), L"Edit") != 0)
        return TRUE;
    found = window;
    return FALSE;
}

HWND FindTopLevel(const std::wstring& what, bool byClass, bool visibleOnly) {
    Search search{what, byClass, visibleOnly};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindEdit(const std::wstring& what) {
    const HWND top = FindTopLevel(what, true, false);
    HWND edit = nullptr;
    if (top)
        EnumChildWindows(top, MatchEdit, reinterpret_cast<LPARAM>(&edit));
    return edit;
}

int Text(const std::wstring& what) {
    const HWND edit = FindEdit(what);
    if (!edit)
        return 1;
    PrintLine(Escaped(TextOf(edit)));
    return 0;
}

int Watch(const std::wstring& what, unsigned long timeoutMs) {
    const HWND edit = FindEdit(what);
    if (!edit)
        return 1;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    std::wstring last = TextOf(edit);
    PrintLine(Escaped(last));
    while (GetTickCount64() < deadline) {
        Sleep(1);
        if (!IsWindow(edit))
            return 1;
        std::wstring now = TextOf(edit);
        if (now != last) {
            PrintLine(Escaped(now));
            last = std::move(now);
        }
    }
    return 0;
}

int Foreground() {
    const HWND foreground = GetForegroundWindow();
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    HWND focus = nullptr;
    if (foreground && GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &info))
        focus = info.hwndFocus;
    PrintLine(Describe(foreground) + "\t" + Describe(focus));
    return 0;
}

int WaitWindow(const std::wstring& titlePart, unsigned long timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (true) {
        if (const HWND window = FindTopLevel(titlePart, false, true)) {
            // The client area: what the program draws, where clicks land;
            // Wine's idea of a frame may differ from the window manager's.
            RECT r{};
            GetClientRect(window, &r);
            POINT origin{0, 0};
            ClientToScreen(window, &origin);
            PrintLine(Describe(window) + "\t" + std::to_string(origin.x) + "\t" +
                      std::to_string(origin.y) + "\t" + std::to_string(r.right) + "\t" +
                      std::to_string(r.bottom));
            return 0;
        }
        if (GetTickCount64() > deadline)
            return 1;
        Sleep(50);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"text" && argc == 3)
        return Text(argv[2]);
    if (command == L"foreground" && argc == 2)
        return Foreground();
    if (command == L"wait-window" && argc == 4)
        return WaitWindow(argv[2], std::wcstoul(argv[3], nullptr, 10));
    if (command == L"watch" && argc == 4)
        return Watch(argv[2], std::wcstoul(argv[3], nullptr, 10));
    PrintLine("usage: probe text CLASS-OR-TITLE | foreground | wait-window TITLE MS | "
              "watch CLASS-OR-TITLE MS");
    return 2;
}
