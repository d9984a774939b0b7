// The installer scripts/package-windows makes, installed and uninstalled
// silently under Wine. The stage is a stand-in: probe.exe under the
// program's names, so that the installer's own work is tested without the
// program.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>

#include "platform/instance_guard.h"
#include "wine_session.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <unistd.h>

namespace lanmo::e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kUninstallKey[] = R"(Software\Microsoft\Windows\CurrentVersion\Uninstall\Lanmo)";
constexpr char kRunKey[] = R"(Software\Microsoft\Windows\CurrentVersion\Run)";
constexpr char kSchemeKey[] = R"(Software\Classes\tova)";
constexpr char kInstallDir[] = R"(%LOCALAPPDATA%\Programs\Lanmo)";

// Every file under a folder, as paths relative to it; nullopt when the
// uninstaller took a folder away during the walk, and the caller asks again.
std::optional<std::set<std::string>> FilesUnder(const fs::path& root) {
    std::set<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; it != end; it.increment(error)) {
        if (error)
            return std::nullopt;
        if (it->is_regular_file(error))
            files.insert(it->path().lexically_relative(root).string());
    }
    if (error && fs::exists(root))
        return std::nullopt;
    return files;
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stage as `cmake --install` lays it out, and the installer made of it.
class StandInSetup {
public:
    // extraEnv: package-windows' settings (signing).
    explicit StandInSetup(std::map<std::string, std::string> extraEnv = {})
        : dir_(fs::temp_directory_path() / ("lanmo-setup-" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        const fs::path stage = dir_ / "stage";
        fs::create_directories(stage / "bin");
        fs::copy_file(LANMO_WINDOWS_PROBE, stage / "bin/lanmo.exe");
        fs::copy_file(LANMO_WINDOWS_PROBE, stage / "bin/lanmo-recognizer.exe");
        WriteFile(stage / "share/lanmo/handwriting-lanmo.model", "stand-in model\n");
        WriteFile(stage / "share/lanmo/handwriting-shape.model", "stand-in model\n");
        extraEnv["LANMO_RENDER_SVG"] = LANMO_RENDER_SVG;
        ChildProcess package({LANMO_PACKAGE_WINDOWS, stage.string(), (dir_ / "out").string()},
                             extraEnv);
        exit_ = package.WaitExit(std::chrono::minutes(3));
        stageFiles_ = FilesUnder(stage).value_or(std::set<std::string>{});
    }
    ~StandInSetup() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    bool Made() const { return exit_ == 0 && fs::exists(File()); }
    fs::path File() const { return dir_ / "out" / ("lanmo-setup-" LANMO_VERSION ".exe"); }
    fs::path Stage() const { return dir_ / "stage"; }
    // The stage after package-windows put the DLLs in.
    const std::set<std::string>& StageFiles() const { return stageFiles_; }

private:
    fs::path dir_;
    std::optional<int> exit_;
    std::set<std::string> stageFiles_;
};

struct InstallCase {
    const char* name;
    std::vector<std::string> options; // for setup.exe after /S
    bool autostart;
    bool schemeIsOurs; // the tova: key names the installed program
};

void PrintTo(const InstallCase& c, std::ostream* out) {
    *out << c.name;
}

class Installer : public ::testing::TestWithParam<InstallCase> {};

TEST_P(Installer, InstallsForTheUserAndUninstallsWhatItInstalled) {
    const InstallCase& c = GetParam();
    const StandInSetup setup;
    ASSERT_TRUE(setup.Made()) << "package-windows made no " << setup.File();
    ASSERT_TRUE(setup.StageFiles().contains("bin/libcurl-4.dll"));
    ASSERT_TRUE(setup.StageFiles().contains("bin/7z.dll"));

    WineSession wine;
    std::vector<std::string> install{setup.File().string(), "/S"};
    install.insert(install.end(), c.options.begin(), c.options.end());
    wine.Run(install);

    const fs::path root = wine.HostPath(kInstallDir);
    auto expected = setup.StageFiles();
    expected.insert("Uninstall.exe");
    EXPECT_EQ(FilesUnder(root), expected) << root;
    // cmd prints through the console code page: the Chinese name is added
    // on this side.
    const fs::path shortcut =
        wine.HostPath(R"(%APPDATA%\Microsoft\Windows\Start Menu\Programs)") / "岚墨输入法.lnk";
    EXPECT_TRUE(fs::exists(shortcut)) << shortcut;

    const std::string uninstall = wine.RegExport(kUninstallKey);
    EXPECT_NE(uninstall.find(R"("DisplayName"="岚墨输入法")"), std::string::npos) << uninstall;
    EXPECT_NE(uninstall.find(R"("DisplayVersion"=")" LANMO_VERSION "\""), std::string::npos)
        << uninstall;
    EXPECT_NE(uninstall.find(R"(Uninstall.exe\" /S")"), std::string::npos) << uninstall;
    const std::string run = wine.RegExport(kRunKey);
    EXPECT_EQ(run.find(R"(\\bin\\lanmo.exe\"")") != std::string::npos, c.autostart) << run;

    // What the program leaves at run time: its URL scheme, and a file of
    // the user's own in the install folder, which must stay.
    const std::string installDir = wine.Run({"cmd", "/c", std::string("echo ") + kInstallDir});
    const std::string program = installDir.substr(0, installDir.find('\r')) + R"(\bin\lanmo.exe)";
    const std::string command =
        c.schemeIsOurs ? "\"" + program + "\" \"%1\"" : R"("C:\Other\other.exe" "%1")";
    const std::string added =
        wine.Run({"reg", "add", "HKCU\\" + std::string(kSchemeKey) + R"(\shell\open\command)",
                  "/ve", "/d", command, "/f"});
    ASSERT_NE(wine.RegExport(kSchemeKey).find(c.schemeIsOurs ? "lanmo.exe" : "other.exe"),
              std::string::npos)
        << added;
    WriteFile(root / "share/notes.txt", "mine\n");

    // The uninstaller copies itself to a temporary folder and returns at
    // once; the copy does the work.
    wine.Run({installDir.substr(0, installDir.find('\r')) + R"(\Uninstall.exe)", "/S"});
    EXPECT_TRUE(
        WaitFor([&] { return FilesUnder(root) == std::set<std::string>{"share/notes.txt"}; },
                std::chrono::seconds(30)))
        << FilesUnder(root).value_or(std::set<std::string>{}).size() << " files left";
    EXPECT_TRUE(WaitFor([&] { return wine.RegExport(kUninstallKey).empty(); }));
    EXPECT_FALSE(fs::exists(shortcut));
    EXPECT_EQ(wine.RegExport(kRunKey).find("lanmo.exe"), std::string::npos);
    EXPECT_EQ(wine.RegExport(kSchemeKey).empty(), c.schemeIsOurs) << wine.RegExport(kSchemeKey);
}

INSTANTIATE_TEST_SUITE_P(
    Options, Installer,
    ::testing::Values(InstallCase{"Defaults", {}, true, true},
                      InstallCase{"NoAutostartOtherScheme", {"/NOAUTOSTART"}, false, false}),
    [](const ::testing::TestParamInfo<InstallCase>& p) { return std::string(p.param.name); });

// What Wine does not do on its own: refuse to overwrite a running program's
// files. probe.exe holds on as a running program would, and both the
// installer and the uninstaller must stop before they change anything,
// with NSIS's "aborted" code, and keep the installation usable.
struct InUseCase {
    const char* name;
    const char* probeCommand; // hold or lock
    bool onProgram;           // its argument: the installed lanmo.exe, else the lock's name
    const char* ready;        // probe's line once it holds on
};

void PrintTo(const InUseCase& c, std::ostream* out) {
    *out << c.name;
}

class InUse : public ::testing::TestWithParam<InUseCase> {};

TEST_P(InUse, InstallerAndUninstallerStopBeforeChangingAnything) {
    const InUseCase& c = GetParam();
    const StandInSetup setup;
    ASSERT_TRUE(setup.Made()) << "package-windows made no " << setup.File();
    WineSession wine;
    ASSERT_EQ(wine.RunForStatus({setup.File().string(), "/S"}, std::chrono::minutes(2)), 0);
    const std::string dirLine = wine.Run({"cmd", "/c", std::string("echo ") + kInstallDir});
    const std::string dir = dirLine.substr(0, dirLine.find('\r'));
    const fs::path root = wine.HostPath(kInstallDir);
    auto installed = setup.StageFiles();
    installed.insert("Uninstall.exe");
    ASSERT_EQ(FilesUnder(root), installed);

    // Changed since the install: a refused install must leave it so. It is
    // the first file the installer writes, before the held one, which NSIS
    // on its own would notice only when it came to it.
    const fs::path first = root / "bin/7z.dll";
    const std::string original = ReadFile(first);
    WriteFile(first, "changed\n");
    auto holder = wine.Start({LANMO_WINDOWS_PROBE, c.probeCommand,
                              c.onProgram ? dir + R"(\bin\lanmo.exe)" : platform::kInstanceName},
                             true);
    ASSERT_EQ(holder->ReadLine(std::chrono::seconds(30)), c.ready);

    EXPECT_EQ(wine.RunForStatus({setup.File().string(), "/S"}, std::chrono::minutes(2)), 2);
    // Compared as a truth: a failure would print a whole DLL.
    EXPECT_TRUE(ReadFile(first) == "changed\n") << "the installer wrote before it stopped";
    // In place (_?=), so that the exit code is the uninstaller's own.
    const std::vector<std::string> uninstall{dir + R"(\Uninstall.exe)", "/S", "_?=" + dir};
    EXPECT_EQ(wine.RunForStatus(uninstall, std::chrono::minutes(2)), 2);
    EXPECT_EQ(FilesUnder(root), installed);
    EXPECT_FALSE(wine.RegExport(kUninstallKey).empty()) << "the entry to uninstall again is gone";

    // Let go: both go through.
    holder.reset();
    EXPECT_EQ(wine.RunForStatus({setup.File().string(), "/S"}, std::chrono::minutes(2)), 0);
    EXPECT_TRUE(ReadFile(first) == original) << "the install did not put " << first << " back";
    EXPECT_EQ(wine.RunForStatus(uninstall, std::chrono::minutes(2)), 0);
    // Run in place, the uninstaller cannot remove itself.
    EXPECT_EQ(FilesUnder(root), std::set<std::string>{"Uninstall.exe"});
    EXPECT_TRUE(wine.RegExport(kUninstallKey).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Holders, InUse,
    ::testing::Values(InUseCase{"ProgramFileHeld", "hold", true, "held"},
                      InUseCase{"PanelThatDoesNotEnd", "lock", false, "locked"}),
    [](const ::testing::TestParamInfo<InUseCase>& p) { return std::string(p.param.name); });

// Signing with a certificate made here, as a publisher's would be used:
// osslsigncode must find a valid signature on the programs, on the
// uninstaller the installer writes, and on the installer itself.
TEST(SignedSetup, ProgramsUninstallerAndInstallerCarryTheSignature) {
    const fs::path keys = fs::temp_directory_path() / ("lanmo-sign-" + std::to_string(getpid()));
    fs::create_directories(keys);
    const std::string cert = (keys / "cert.pem").string(), key = (keys / "key.pem").string();
    ChildProcess openssl({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                          key, "-out", cert, "-days", "2", "-subj", "/CN=Lanmo test signing",
                          "-addext", "extendedKeyUsage=codeSigning"});
    ASSERT_EQ(openssl.WaitExit(std::chrono::seconds(60)), 0);
    const auto verified = [&](const fs::path& file) {
        ChildProcess verify({"osslsigncode", "verify", "-CAfile", cert, "-in", file.string()}, {},
                            true);
        while (verify.ReadLine(std::chrono::seconds(30))) {
        }
        return verify.WaitExit(std::chrono::seconds(30)) == 0;
    };

    const StandInSetup setup({{"LANMO_SIGN_CERT", cert}, {"LANMO_SIGN_KEY", key}});
    ASSERT_TRUE(setup.Made()) << "package-windows made no " << setup.File();
    EXPECT_TRUE(verified(setup.File()));
    EXPECT_TRUE(verified(setup.Stage() / "bin/lanmo.exe"));
    EXPECT_TRUE(verified(setup.Stage() / "bin/lanmo-recognizer.exe"));
    // Libraries from elsewhere are not ours to sign: verify can say no.
    EXPECT_FALSE(verified(setup.Stage() / "bin/7z.dll"));

    WineSession wine;
    ASSERT_EQ(wine.RunForStatus({setup.File().string(), "/S"}, std::chrono::minutes(2)), 0);
    EXPECT_TRUE(verified(wine.HostPath(kInstallDir) / "Uninstall.exe"));
    fs::remove_all(keys);
}

} // namespace
} // namespace lanmo::e2e
