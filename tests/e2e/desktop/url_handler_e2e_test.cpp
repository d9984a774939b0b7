// A "tova:" link opened by the real openers of a desktop without a desktop
// environment: xdg-open (its generic path) and gio open, with the program
// installed under awkward paths.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>

#include "child_process.h"
#include "panel_window.h"
#include "platform/desktop_entry.h"
#include "platform/linux/linux_system_services.h"
#include "x_session.h"

#include <X11/Xatom.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace lanmo::e2e {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Opener {
    const char* name;
    std::vector<std::string> argv;
};

const Opener kOpeners[] = {
    {"xdg-open", {"xdg-open", "tova:x"}},
    {"gio", {"gio", "open", "tova:x"}},
};

// The directories the program is installed in, under a temporary root.
const char* const kInstallDirs[] = {"plain", "with space", "100%", "50% off", "岚墨"};

// A scratch root of plain name holding the home and the install folders.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "lanmo-open-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp");
        root_ = pattern;
        fs::create_directories(root_ / "home/run");
        fs::permissions(root_ / "home/run", fs::perms::owner_all);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& Root() const { return root_; }
    fs::path Home() const { return root_ / "home"; }

    platform::LinuxSystemServices Services() const {
        platform::LinuxSystemServicesOptions options;
        options.dataHome = Home() / ".local/share";
        options.configHome = Home() / ".config";
        return platform::LinuxSystemServices(options);
    }

    // The opener under an environment of exactly these variables: no
    // desktop environment is named, so xdg-open takes its generic path.
    std::unique_ptr<ChildProcess> Open(const Opener& opener, const std::string& display) const {
        std::vector<std::string> argv{"env",
                                      "-i",
                                      "PATH=/usr/local/bin:/usr/bin:/bin",
                                      "HOME=" + Home().string(),
                                      "XDG_RUNTIME_DIR=" + (Home() / "run").string(),
                                      "DISPLAY=" + display,
                                      "LC_ALL=C.UTF-8",
                                      "QT_QPA_PLATFORM=xcb"};
        argv.insert(argv.end(), opener.argv.begin(), opener.argv.end());
        return std::make_unique<ChildProcess>(argv);
    }

private:
    fs::path root_;
};

// The registered program is a script that records, beside its real file,
// that it ran; through a link $0 is the link, so it resolves it first.
TEST(UrlHandler, BothOpenersStartTheProgramWhereverItIsInstalled) {
    XSession session(false);
    for (const char* dir : kInstallDirs) {
        for (const Opener& opener : kOpeners) {
            SCOPED_TRACE(std::string(opener.name) + " with the program in \"" + dir + "\"");
            Scratch scratch;
            const fs::path program = scratch.Root() / dir / "handler";
            fs::create_directories(program.parent_path());
            std::ofstream(program) << "#!/bin/sh\n"
                                      "here=$(dirname \"$(readlink -f \"$0\")\")\n"
                                      "echo ran > \"$here/ran\"\n";
            fs::permissions(program, fs::perms::owner_all);
            scratch.Services().RegisterUrlProtocol("tova", program);
            // What the desktop's own checker says of the entry we wrote.
            ChildProcess validate(
                {"desktop-file-validate", scratch.Services().DesktopEntryPath("tova").string()});
            const auto valid = validate.WaitExit(20s);
            ASSERT_TRUE(valid.has_value());
            EXPECT_TRUE(WIFEXITED(*valid) && WEXITSTATUS(*valid) == 0)
                << Read(scratch.Services().DesktopEntryPath("tova"));

            auto run = scratch.Open(opener, session.DisplayName());
            const fs::path ran = program.parent_path() / "ran";
            EXPECT_TRUE(WaitFor([&] { return Read(ran) == "ran\n"; }, 20s))
                << Read(scratch.Services().DesktopEntryPath("tova"));
            const auto status = run->WaitExit(20s);
            ASSERT_TRUE(status.has_value());
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        }
    }
}

pid_t WindowPid(Display* x, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        data && items == 1)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

Window WaitForPanel(Display* x) {
    Window panel = 0;
    WaitFor([&] { return (panel = FindPanel(x, DefaultRootWindow(x))) != 0; }, 60s);
    return panel;
}

// The real program, copied to an awkward place, registers itself when it
// starts; each opener then starts that copy again.
class RealProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(RealProgram, EachOpenerStartsTheCopyThatRegisteredItself) {
    XSession session(false);
    Scratch scratch;
    const fs::path copy = scratch.Root() / GetParam() / "lanmo";
    fs::create_directories(copy.parent_path());
    fs::copy_file(LANMO_EXECUTABLE, copy);
    const std::map<std::string, std::string> env{
        {"HOME", scratch.Home().string()},
        {"XDG_RUNTIME_DIR", (scratch.Home() / "run").string()},
        {"XDG_DATA_HOME", ""},
        {"XDG_CONFIG_HOME", ""},
        {"XDG_CURRENT_DESKTOP", ""},
        {"DISPLAY", session.DisplayName()},
        {"LC_ALL", "C.UTF-8"},
        {"QT_QPA_PLATFORM", "xcb"}};
    {
        ChildProcess first({copy.string()}, env);
        const Window panel = WaitForPanel(session.X());
        ASSERT_NE(panel, 0u) << "the copy did not start";
        ASSERT_EQ(WindowPid(session.X(), panel), first.Pid());
        ASSERT_TRUE(
            WaitFor([&] { return fs::exists(scratch.Services().DesktopEntryPath("tova")); }, 20s));
    } // killed: the links below must start it anew
    ASSERT_TRUE(
        WaitFor([&] { return FindPanel(session.X(), DefaultRootWindow(session.X())) == 0; }, 20s));

    for (const Opener& opener : kOpeners) {
        SCOPED_TRACE(opener.name);
        auto run = scratch.Open(opener, session.DisplayName());
        const Window panel = WaitForPanel(session.X());
        ASSERT_NE(panel, 0u) << Read(scratch.Services().DesktopEntryPath("tova"));
        const pid_t pid = WindowPid(session.X(), panel);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/exe"), copy);
        ::kill(pid, SIGKILL);
        EXPECT_TRUE(WaitFor(
            [&] { return FindPanel(session.X(), DefaultRootWindow(session.X())) == 0; }, 20s));
        run->WaitExit(20s); // xdg-open waits for the program it ran
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, RealProgram, ::testing::Values("with space", "100%"),
                         [](const auto& suite) {
                             return std::string(suite.param[0] == 'w' ? "Space" : "Percent");
                         });

} // namespace
} // namespace lanmo::e2e
