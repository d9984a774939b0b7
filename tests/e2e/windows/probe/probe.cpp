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
//   probe hold FILE                  opens FILE as Windows holds a running
//                                    program's files (others may read it,
//                                    not write or remove it), says "held"
//                                    and waits to be ended
//   probe lock NAME                  takes the named mutex NAME, as a panel
//                                    takes its instance lock, says "locked"
//                                    and waits to be ended, answering no
//                                    message
//   probe version FILE               the program file's version resource:
//                                    product, company, description and
//                                    product version, as Explorer reads them
//   probe manifest FILE              the program file's application manifest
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

// UTF-8 text with \\, \r, \n and \t escaped.
std::string EscapedUtf8(const std::string& text) {
    std::string out;
    for (const char c : text) {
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

std::string Escaped(const std::wstring& text) {
    return EscapedUtf8(Utf8(text));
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

int Hold(const std::wstring& file) {
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return 1;
    PrintLine("held");
    Sleep(INFINITE);
    return 0;
}

int Lock(const std::wstring& name) {
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS)
        return 1;
    PrintLine("locked");
    Sleep(INFINITE);
    return 0;
}

// The first language the resource lists, as Explorer's properties do.
int Version(const std::wstring& file) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0)
        return 1;
    std::string data(size, '\0');
    if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data()))
        return 1;
    struct Translation {
        WORD language, codePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translations), &length) ||
        length < sizeof(Translation))
        return 1;
    wchar_t block[64];
    swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translations->language,
             translations->codePage);
    std::string line;
    for (const wchar_t* name :
         {L"ProductName", L"CompanyName", L"FileDescription", L"ProductVersion"}) {
        wchar_t* value = nullptr;
        UINT chars = 0;
        const std::wstring key = std::wstring(block) + name;
        const bool found =
            VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &chars) &&
            value;
        line += (line.empty() ? "" : "\t") + (found ? Escaped(value) : std::string("-"));
    }
    PrintLine(line);
    return 0;
}

int Manifest(const std::wstring& file) {
    const HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return 1;
    // CREATEPROCESS_MANIFEST_RESOURCE_ID of type RT_MANIFEST: what Windows
    // reads when it starts the program.
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!bytes) {
        FreeLibrary(module);
        return 1;
    }
    PrintLine(EscapedUtf8(std::string(bytes, SizeofResource(module, found))));
    FreeLibrary(module);
    return 0;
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
    if (command == L"version" && argc == 3)
        return Version(argv[2]);
    if (command == L"manifest" && argc == 3)
        return Manifest(argv[2]);
    if (command == L"hold" && argc == 3)
        return Hold(argv[2]);
    if (command == L"lock" && argc == 3)
        return Lock(argv[2]);
    PrintLine("usage: probe text CLASS-OR-TITLE | foreground | wait-window TITLE MS | "
              "watch CLASS-OR-TITLE MS | version FILE | manifest FILE | hold FILE | lock NAME");
    return 2;
}
