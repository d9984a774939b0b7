// The X server dies under the running panel: the panel must end on its own,
// promptly, with a short message and not by a crash signal.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>

#include "child_process.h"
#include "panel_window.h"
#include "x_session.h"

#include <X11/Xlib.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lanmo::e2e {
namespace {

namespace fs = std::filesystem;

// Xvfb, openbox and the panel, whose standard error is kept in a file.
class DyingSession {
public:
    ~DyingSession() { panel_.reset(); }

    Display* X() const { return x_.X(); }
    std::map<std::string, std::string> Env() const { return home_.Env(x_.Env()); }
    fs::path StderrFile() const { return home_.Path() / "stderr.txt"; }

    ChildProcess& StartPanel() {
        panel_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", LANMO_EXECUTABLE,
                                     StderrFile().string()},
            Env());
        return *panel_;
    }

    void Xdotool(const std::vector<std::string>& args) { x_.Xdotool(args); }

    void KillServer() { x_.KillServer(); }

private:
    XSession x_;
    PrivateHome home_{"lanmo-faults"};
    std::unique_ptr<ChildProcess> panel_;
};

// What the file holds from byte `from` on.
std::string FileText(const fs::path& path, std::streamoff from) {
    std::ifstream in(path);
    in.seekg(from);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(XServerLoss, ThePanelEndsPromptlyWithOneLineAndNoCrash) {
    DyingSession session;
    ChildProcess& panel = session.StartPanel();
    Window window = 0;
    ASSERT_TRUE(WaitFor(
        [&] { return (window = FindPanel(session.X(), DefaultRootWindow(session.X()))); }, 60s))
        << "the panel did not appear";
    ASSERT_TRUE(WaitUntilLoaded(session.X(), window, 60s));

    // Handwriting mode with one stroke: the recognition service and a query
    // run on their own threads when the server goes.
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(session.X(), window, DefaultRootWindow(session.X()), 0, 0, &x, &y,
                          &child);
    session.Xdotool({"mousemove", std::to_string(x + 3 + 5 * 50 + 25), std::to_string(y + 22 + 13),
                     "click", "1", "sleep", "0.5", "mousemove", std::to_string(x + 60),
                     std::to_string(y + 100), "click", "1"});

    // Start-up may have warned already; only what comes after the loss counts.
    std::error_code noFile;
    const auto before = static_cast<std::streamoff>(fs::file_size(session.StderrFile(), noFile));
    session.KillServer();
    const auto status = panel.WaitExit(20s);
    ASSERT_TRUE(status.has_value()) << "the panel still runs 20 s after the X server died";
    EXPECT_FALSE(WIFSIGNALED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_TRUE(WIFEXITED(*status));

    // Qt may be reloading the keyboard map (ours changes it) when the server
    // goes, and then warns of the cut-off replies itself: its lines are not
    // the panel's.
    const std::string output = FileText(session.StderrFile(), noFile ? 0 : before);
    std::istringstream lines(output);
    std::vector<std::string> ours;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && !line.starts_with("Qt: ") && !line.starts_with("qt."))
            ours.push_back(line);
    ASSERT_EQ(ours.size(), 1u) << "one line only:\n" << output;
    EXPECT_TRUE(ours.front().starts_with("lanmo: ")) << output;
}

} // namespace
} // namespace lanmo::e2e
