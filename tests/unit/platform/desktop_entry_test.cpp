#include "platform/desktop_entry.h"
#include "platform/linux/linux_system_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace lanmo::platform {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(DesktopEntry, ExecArgumentIsQuotedOnlyWhenItNeedsIt) {
    struct Case {
        const char* path;
        const char* exec;
        bool plain;
    };
    for (const Case& c : {
             Case{"/usr/bin/lanmo", "/usr/bin/lanmo", true},
             Case{"/opt/岚墨-2.0/a_b+c,d:e@f=g", "/opt/岚墨-2.0/a_b+c,d:e@f=g", true},
             Case{"/opt/my apps/lanmo", R"("/opt/my apps/lanmo")", false},
             Case{R"(/tmp/a"b`c$d\e)", R"("/tmp/a\"b\`c\$d\\e")", false},
             Case{"/tmp/it's;(x)", "\"/tmp/it's;(x)\"", false},
             Case{"/tmp/100%/lanmo", "/tmp/100%%/lanmo", false},
             Case{"/tmp/50% off/%u", R"("/tmp/50%% off/%%u")", false},
             Case{"/tmp/a[1]/x", "/tmp/a[1]/x", false},
             Case{"relative/lanmo", "relative/lanmo", false},
             Case{"/tmp/\xff/lanmo", "/tmp/\xff/lanmo", false},
         }) {
        EXPECT_EQ(ExecArgument(c.path), c.exec) << c.path;
        EXPECT_EQ(IsPlainExecPath(c.path), c.plain) << c.path;
    }
}

TEST(DesktopEntry, EntryRunsTheExecutableWithoutTheAddress) {
    const std::string entry = UrlHandlerDesktopEntry("tova", R"(/x y/a\b)", "岚墨输入法");
    // The Exec value is string-escaped after quoting: one backslash becomes four.
    EXPECT_NE(entry.find("Exec=\"/x y/a\\\\\\\\b\"\n"), std::string::npos) << entry;
    EXPECT_NE(UrlHandlerDesktopEntry("tova", "/usr/bin/lanmo", "x").find("Exec=/usr/bin/lanmo\n"),
              std::string::npos);
    EXPECT_NE(entry.find("MimeType=x-scheme-handler/tova;\n"), std::string::npos);
    EXPECT_EQ(entry.find("%u"), std::string::npos);
    EXPECT_EQ(entry.find("%U"), std::string::npos);
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n"));
}

TEST(DesktopEntry, DefaultApplicationKeepsEveryOtherLine) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"empty file", "", "[Default Applications]\nx-scheme-handler/tova=new.desktop;\n"},
        {"group missing", "[Added Associations]\ntext/plain=gedit.desktop;\n",
         "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
         "x-scheme-handler/tova=new.desktop;\n"},
        {"replaces the old value in place",
         "[Default "
         "Applications]\ntext/html=firefox.desktop\nx-scheme-handler/tova=old.desktop;\n"
         "image/png=eog.desktop\n",
         "[Default "
         "Applications]\ntext/html=firefox.desktop\nx-scheme-handler/tova=new.desktop;\n"
         "image/png=eog.desktop\n"},
        {"added at the end of the group, before the next one",
         "# mine\n[Default Applications]\ntext/html=firefox.desktop\n\n[Removed Associations]\n"
         "x-scheme-handler/tova=old.desktop\n",
         "# mine\n[Default Applications]\ntext/html=firefox.desktop\n"
         "x-scheme-handler/tova=new.desktop;\n\n[Removed Associations]\n"
         "x-scheme-handler/tova=old.desktop\n"},
        {"duplicate keys collapse to one",
         "[Default Applications]\nx-scheme-handler/tova=a.desktop\nx-scheme-handler/tova=b\n",
         "[Default Applications]\nx-scheme-handler/tova=new.desktop;\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultApplication(c.before, "x-scheme-handler/tova", "new.desktop"), c.after)
            << c.name;
}

TEST(DesktopEntry, OnlyOurOwnDefaultIsTakenAway) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"ours goes, the rest stays",
         "[Default Applications]\ntext/html=firefox.desktop\n"
         "x-scheme-handler/tova=lanmo-tova-handler.desktop;\nimage/png=eog.desktop\n",
         "[Default Applications]\ntext/html=firefox.desktop\nimage/png=eog.desktop\n"},
        {"another handler the user chose stays",
         "[Default Applications]\nx-scheme-handler/tova=other.desktop;\n",
         "[Default Applications]\nx-scheme-handler/tova=other.desktop;\n"},
        {"other groups are not ours",
         "[Removed Associations]\nx-scheme-handler/tova=lanmo-tova-handler.desktop\n",
         "[Removed Associations]\nx-scheme-handler/tova=lanmo-tova-handler.desktop\n"},
        {"nothing to take", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithoutDefaultApplication(c.before, "x-scheme-handler/tova",
                                            "lanmo-tova-handler.desktop"),
                  c.after)
            << c.name;
}

TEST(DesktopEntry, MimeTypeListIsReadFromTheEntryGroupOnly) {
    EXPECT_TRUE(DesktopEntryHandles("[Desktop Entry]\nMimeType=text/plain;x-scheme-handler/tova;\n",
                                    "x-scheme-handler/tova"));
    EXPECT_TRUE(DesktopEntryHandles("[Desktop Entry]\nMimeType = x-scheme-handler/tova\n",
                                    "x-scheme-handler/tova"));
    EXPECT_FALSE(DesktopEntryHandles("[Desktop Entry]\nMimeType=x-scheme-handler/tovax;\n",
                                     "x-scheme-handler/tova"));
    EXPECT_FALSE(DesktopEntryHandles("[Desktop Action new]\nMimeType=x-scheme-handler/tova;\n",
                                     "x-scheme-handler/tova"));
    EXPECT_FALSE(DesktopEntryHandles("", "x-scheme-handler/tova"));
}

struct Home : testing::Test {
    fs::path root;
    LinuxSystemServices services;

    Home() : root(MakeRoot()), services(Options(root)) {}
    ~Home() override { fs::remove_all(root); }

    static fs::path MakeRoot() {
        std::string pattern = (fs::temp_directory_path() / "lanmo-xdg-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp");
        return pattern;
    }
    static LinuxSystemServicesOptions Options(const fs::path& root) {
        LinuxSystemServicesOptions options;
        options.dataHome = root / "data";
        options.configHome = root / "config";
        return options;
    }
};

TEST_F(Home, RegistrationFollowsTheExecutableWhenItMoves) {
    Write(root / "config/mimeapps.list",
          "[Default Applications]\ntext/html=firefox.desktop\n[Added Associations]\n"
          "image/png=eog.desktop;\n");

    services.RegisterUrlProtocol("tova", "/old/place/lanmo");
    services.RegisterUrlProtocol("tova", "/new/place/lanmo");

    const fs::path entry = services.DesktopEntryPath("tova");
    EXPECT_EQ(entry, root / "data/applications/lanmo-tova-handler.desktop");
    const std::string text = Read(entry);
    EXPECT_NE(text.find("Exec=/new/place/lanmo\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("/old/place"), std::string::npos);
    EXPECT_EQ(Read(root / "config/mimeapps.list"),
              "[Default Applications]\ntext/html=firefox.desktop\n"
              "x-scheme-handler/tova=lanmo-tova-handler.desktop;\n[Added Associations]\n"
              "image/png=eog.desktop;\n");
    // Nothing but the two files is left behind (no temporary files, no link).
    int files = 0;
    for (const auto& item : fs::recursive_directory_iterator(root))
        files += !item.is_directory();
    EXPECT_EQ(files, 2);
}

// As a package installs it: PREFIX/bin/lanmo and its own entry that handles
// the scheme. A run from elsewhere registered per user before.
TEST_F(Home, AnInstalledProgramLeavesTheSchemeToItsPackagedEntry) {
    const fs::path prefix = root / "prefix";
    Write(prefix / "share/applications/lanmo.desktop",
          "[Desktop Entry]\nType=Application\nExec=lanmo %u\n"
          "MimeType=x-scheme-handler/tova;\n");
    Write(root / "config/mimeapps.list", "[Default Applications]\ntext/html=firefox.desktop\n");
    services.RegisterUrlProtocol("tova", "/opt/50% off/lanmo");
    ASSERT_TRUE(fs::exists(services.DesktopEntryPath("tova")));

    // Not where the desktop looks for entries: still registered per user.
    LinuxSystemServicesOptions elsewhere = Options(root);
    elsewhere.dataDirs = "/usr/share";
    LinuxSystemServices(elsewhere).RegisterUrlProtocol("tova", prefix / "bin/lanmo");
    EXPECT_NE(Read(services.DesktopEntryPath("tova")).find(prefix.string() + "/bin/lanmo"),
              std::string::npos);

    LinuxSystemServicesOptions installed = Options(root);
    installed.dataDirs = "/usr/local/share:" + (prefix / "share").string() + ":/usr/share";
    LinuxSystemServices(installed).RegisterUrlProtocol("tova", prefix / "bin/lanmo");
    EXPECT_FALSE(fs::exists(services.DesktopEntryPath("tova")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(services.HandlerLinkPath())));
    EXPECT_EQ(Read(root / "config/mimeapps.list"),
              "[Default Applications]\ntext/html=firefox.desktop\n");
}

TEST_F(Home, AnExecutableThatNoOpenerRunsFromExecIsReachedThroughALink) {
    services.RegisterUrlProtocol("tova", "/opt/50% off/lanmo");
    const fs::path link = services.HandlerLinkPath();
    EXPECT_EQ(link, root / "data/lanmo/bin/lanmo");
    EXPECT_EQ(fs::read_symlink(link), "/opt/50% off/lanmo");
    EXPECT_NE(Read(services.DesktopEntryPath("tova")).find("\nExec=" + link.string() + "\n"),
              std::string::npos);

    // The link goes once the executable lives at a plain path again.
    services.RegisterUrlProtocol("tova", "/usr/bin/lanmo");
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_NE(Read(services.DesktopEntryPath("tova")).find("\nExec=/usr/bin/lanmo\n"),
              std::string::npos);
}

TEST_F(Home, WithoutAPlainPlaceForTheLinkTheQuotedPathIsWritten) {
    LinuxSystemServicesOptions options = Options(root);
    options.dataHome = root / "my data";
    LinuxSystemServices spaced(options);
    spaced.RegisterUrlProtocol("tova", "/opt/my apps/lanmo");
    EXPECT_FALSE(fs::exists(fs::symlink_status(spaced.HandlerLinkPath())));
    EXPECT_NE(Read(spaced.DesktopEntryPath("tova")).find("\nExec=\"/opt/my apps/lanmo\"\n"),
              std::string::npos);
}

TEST_F(Home, EmptyPathMeansOurOwnExecutable) {
    services.RegisterUrlProtocol("tova", {});
    const fs::path self = services.OwnExecutablePath();
    ASSERT_TRUE(self.is_absolute());
    EXPECT_TRUE(fs::equivalent(self, "/proc/self/exe"));
    const std::string text = Read(services.DesktopEntryPath("tova"));
    if (IsPlainExecPath(self.string()))
        EXPECT_NE(text.find("\nExec=" + self.string() + "\n"), std::string::npos) << text;
    else
        EXPECT_TRUE(fs::equivalent(services.HandlerLinkPath(), self));
}

TEST_F(Home, LinkedMimeappsListStaysALink) {
    Write(root / "dotfiles/mimeapps.list", "[Default Applications]\ntext/html=firefox.desktop\n");
    fs::create_directories(root / "config");
    fs::create_symlink(root / "dotfiles/mimeapps.list", root / "config/mimeapps.list");
    services.RegisterUrlProtocol("tova", "/usr/bin/lanmo");
    EXPECT_TRUE(fs::is_symlink(root / "config/mimeapps.list"));
    EXPECT_NE(Read(root / "dotfiles/mimeapps.list").find("x-scheme-handler/tova="),
              std::string::npos);
}

TEST_F(Home, MalformedSchemeIsRefusedBeforeAnythingIsWritten) {
    EXPECT_THROW(services.RegisterUrlProtocol("../evil", "/usr/bin/lanmo"), std::invalid_argument);
    EXPECT_FALSE(fs::exists(root / "data"));
    EXPECT_FALSE(fs::exists(root / "config"));
}

TEST_F(Home, OpenInShellPassesTheTargetAsOneArgumentWithoutAShell) {
    // A stand-in xdg-open that records its arguments, one a line.
    const fs::path bin = root / "bin";
    Write(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", bin.c_str(), 1);
    const std::string target = "http://x.test/?a=1;touch${IFS}pwned&b=$(id) 'q' \"r\"";
    services.OpenInShell(target);
    ::setenv("PATH", oldPath.c_str(), 1);

    const fs::path args = bin / "xdg-open.args";
    const std::string expected = "1\n" + target + "\n";
    for (int i = 0; i < 1000 && Read(args) != expected; ++i)
        ::usleep(10000);
    EXPECT_EQ(Read(args), expected);
}

TEST(LinuxSystemServices, RaisingPriorityNeverLowersIt) {
    LinuxSystemServices services;
    errno = 0;
    const int before = ::getpriority(PRIO_PROCESS, 0);
    services.RaiseProcessPriority();
    EXPECT_LE(::getpriority(PRIO_PROCESS, 0), before);
}

} // namespace
} // namespace lanmo::platform
