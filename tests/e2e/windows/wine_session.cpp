#include "wine_session.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace lanmo::e2e {

namespace fs = std::filesystem;

namespace {

std::string Unescaped(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        const char c = line[++i];
        out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

// Tab-separated fields, an empty last one included.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(Unescaped(line.substr(start, tab - start)));
    fields.push_back(Unescaped(line.substr(start)));
    return fields;
}

// UTF-16LE bytes (after a byte-order mark) as UTF-8.
std::string FromUtf16(const std::string& bytes) {
    std::string out;
    auto unit = [&](std::size_t i) {
        return char32_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
    };
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | (c >> 12 & 0x3F));
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string TrimEnd(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

} // namespace

WineSession::WineSession()
    : dir_(fs::temp_directory_path() / ("lanmo-wine-" + std::to_string(::getpid()))),
      prefix_(dir_ / "prefix") {
    fs::remove_all(dir_);
    // The server changes into the prefix, so it must exist; wineboot fills
    // an empty one.
    fs::create_directories(prefix_);
    try {
        // The server first, on this display and of this test alone: one left
        // from elsewhere, started without a display, makes no windows.
        wineserver_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"wineserver", "-f", "-p"}, Env());
        Run({"wineboot", "--init"}, std::chrono::seconds(180));
        if (!fs::exists(prefix_ / "drive_c/windows/notepad.exe"))
            throw std::runtime_error("wineboot made no prefix in " + prefix_.string());
        // Notepad's default font has no Chinese.
        Run({"reg", "add", R"(HKCU\Software\Microsoft\Notepad)", "/v", "lfFaceName", "/t", "REG_SZ",
             "/d", "Noto Sans CJK SC", "/f"});
    } catch (...) {
        End();
        throw;
    }
}

WineSession::~WineSession() {
    End();
}

void WineSession::End() {
    notepad_.reset();
    ChildProcess kill(std::vector<std::string>{"wineserver", "-k"}, Env());
    kill.WaitExit(std::chrono::seconds(20));
    wineserver_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

std::map<std::string, std::string> WineSession::Env() const {
    auto env = x_.Env();
    env["HOME"] = dir_.string();
    env["WINEPREFIX"] = prefix_.string();
    env["WINEDEBUG"] = "-all";
    // No Gecko or Mono download prompts, and no menu entries written into
    // the host's home for the shortcuts an installer makes.
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml=;winemenubuilder.exe=d";
    return env;
}

std::string WineSession::Run(const std::vector<std::string>& args,
                             std::chrono::milliseconds timeout) {
    return RunCommand(args, timeout).out;
}

std::optional<int> WineSession::RunForStatus(const std::vector<std::string>& args,
                                             std::chrono::milliseconds timeout) {
    return RunCommand(args, timeout).status;
}

WineSession::Result WineSession::RunCommand(const std::vector<std::string>& args,
                                            std::chrono::milliseconds timeout) {
    // A session of its own: what this command starts in turn (explorer,
    // services) outlives it instead of dying with its process group, and may
    // hold the output pipe open, so the end is the command's exit, not EOF.
    std::vector<std::string> argv{"setsid", "-w", "wine"};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess run(argv, Env(), true);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Result result;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto line = run.ReadLine(std::chrono::milliseconds(50))) {
            result.out += *line + "\n";
            continue;
        }
        if (const auto status = run.WaitExit(std::chrono::milliseconds(0))) {
            while (auto line = run.ReadLine(std::chrono::milliseconds(0)))
                result.out += *line + "\n";
            if (WIFEXITED(*status))
                result.status = WEXITSTATUS(*status);
            break;
        }
    }
    return result;
}

std::unique_ptr<ChildProcess> WineSession::Start(const std::vector<std::string>& args,
                                                 bool readOutput) {
    std::vector<std::string> argv{"wine"};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<ChildProcess>(argv, Env(), readOutput);
}

std::optional<std::string> WineSession::Probe(const std::vector<std::string>& args) {
    std::vector<std::string> argv{LANMO_WINDOWS_PROBE};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string out = Run(argv);
    if (out.empty())
        return std::nullopt;
    return Unescaped(out.substr(0, out.find('\n')));
}

std::optional<WineFocus> WineSession::Focus() {
    std::vector<std::string> argv{LANMO_WINDOWS_PROBE, "foreground"};
    const std::string out = Run(argv);
    const auto fields = Fields(out.substr(0, out.find('\n')));
    if (fields.size() != 4)
        return std::nullopt;
    return WineFocus{fields[0], fields[1], fields[2], fields[3]};
}

std::optional<WineWindow> WineSession::WaitForWindow(const std::string& titlePart,
                                                     std::chrono::milliseconds timeout) {
    std::vector<std::string> argv{LANMO_WINDOWS_PROBE, "wait-window", titlePart,
                                  std::to_string(timeout.count())};
    const std::string out = Run(argv, timeout + std::chrono::seconds(30));
    const auto fields = Fields(out.substr(0, out.find('\n')));
    if (fields.size() != 6)
        return std::nullopt;
    return WineWindow{fields[0],
                      fields[1],
                      std::stoi(fields[2]),
                      std::stoi(fields[3]),
                      std::stoi(fields[4]),
                      std::stoi(fields[5])};
}

bool WineSession::StartNotepad() {
    notepad_ = Start({"notepad"});
    return WaitForWindow("Notepad", std::chrono::seconds(30)).has_value();
}

std::optional<std::string> WineSession::NotepadText() {
    return Probe({"text", "Notepad"});
}

bool WineSession::WaitForNotepadText(const std::string& text) {
    return WaitFor([&] { return NotepadText() == text; }, std::chrono::seconds(10));
}

fs::path WineSession::HostPath(const std::string& windowsPath) {
    const std::string expanded = TrimEnd(Run({"cmd", "/c", "echo " + windowsPath}));
    return TrimEnd(Run({"winepath", "-u", expanded}));
}

std::string WineSession::RegExport(const std::string& key) {
    const fs::path file = dir_ / "export.reg";
    fs::remove(file);
    // Wine's Z: drive is the host's root.
    std::string windowsFile = "Z:" + file.string();
    std::replace(windowsFile.begin(), windowsFile.end(), '/', '\\');
    Run({"reg", "export", "HKCU\\" + key, windowsFile, "/y"});
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return FromUtf16(bytes);
}

} // namespace lanmo::e2e
