#pragma once

// A Windows desktop for one test: a private Xvfb with openbox, a Wine
// prefix made afresh for it (with its own wineserver, started on that
// display, ended and removed afterwards), Wine's notepad to type into, and
// probe.exe to read Wine's windows. `wine` exits 0 even when it cannot run a
// program, so nothing here trusts its exit status: answers are read.

#include "child_process.h"
#include "x_session.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lanmo::e2e {

// The foreground window and the owner of the keyboard focus, by class and
// title, as probe.exe sees them.
struct WineFocus {
    std::string foregroundClass, foregroundTitle, focusClass, focusTitle;
};

// A visible top-level window as probe.exe found it: its client area in
// screen coordinates, which are the X root's.
struct WineWindow {
    std::string className, title;
    int x = 0, y = 0, width = 0, height = 0;
};

class WineSession {
public:
    WineSession();
    ~WineSession();
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;

    XSession& X() { return x_; }
    std::map<std::string, std::string> Env() const;

    // Runs `wine args…` to its end (or the timeout); its standard output.
    std::string Run(const std::vector<std::string>& args,
                    std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // The same, for the program's exit code; nullopt when it did not end in
    // time. Wine passes a program's exit code on.
    std::optional<int> RunForStatus(const std::vector<std::string>& args,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // Starts `wine args…` and leaves it running; ended with the object.
    // With readOutput, its standard output is read through ReadLine.
    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& args,
                                        bool readOutput = false);

    // probe.exe's one-line answer, unescaped; nullopt when it had none.
    std::optional<std::string> Probe(const std::vector<std::string>& args);
    std::optional<WineFocus> Focus();
    // Waits for a visible top-level window whose title holds `titlePart`.
    std::optional<WineWindow> WaitForWindow(const std::string& titlePart,
                                            std::chrono::milliseconds timeout);

    // Starts notepad and waits until its window shows; false if it did not.
    bool StartNotepad();
    // The text of notepad's edit control (lines end in \r\n); nullopt if
    // there is no notepad.
    std::optional<std::string> NotepadText();
    // Polls until notepad holds exactly `text`.
    bool WaitForNotepadText(const std::string& text);

    // A Windows path (environment variables expanded by cmd) as a host path.
    std::filesystem::path HostPath(const std::string& windowsPath);
    // `reg export` of a key under HKCU as UTF-8 text; empty if there is no
    // such key. `wine reg query` prints through the console code page, which
    // loses Chinese.
    std::string RegExport(const std::string& key);

private:
    struct Result {
        std::string out;
        std::optional<int> status;
    };
    Result RunCommand(const std::vector<std::string>& args, std::chrono::milliseconds timeout);
    // Ends every Wine process of the prefix and removes it.
    void End();

    XSession x_;
    std::filesystem::path dir_;
    std::filesystem::path prefix_;
    std::unique_ptr<ChildProcess> wineserver_;
    std::unique_ptr<ChildProcess> notepad_;
};

} // namespace lanmo::e2e
