// The installer scripts/package-windows makes, installed and uninstalled
// silently under Wine. The stage is a stand-in: probe.exe under the
// program's names, so that the installer's own work is tested without the
// program.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>

#include "wine_session.h"

#include <filesystem>
#include <fstream>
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

// A stage as `cmake --install` lays it out, and the installer made of it.
class StandInSetup {
public:
    StandInSetup() : dir_(fs::temp_directory_path() / ("lanmo-setup-" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        const fs::path stage = dir_ / "stage";
        fs::create_directories(stage / "bin");
        fs::copy_file(LANMO_WINDOWS_PROBE, stage / "bin/lanmo.exe");
        fs::copy_file(LANMO_WINDOWS_PROBE, stage / "bin/lanmo-recognizer.exe");
        WriteFile(stage / "share/lanmo/handwriting-lanmo.model", "stand-in model\n");
        WriteFile(stage / "share/lanmo/handwriting-shape.model", "stand-in model\n");
        ChildProcess package({LANMO_PACKAGE_WINDOWS, stage.string(), (dir_ / "out").string()});
        exit_ = package.WaitExit(std::chrono::minutes(3));
        stageFiles_ = FilesUnder(stage).value_or(std::set<std::string>{});
    }
    ~StandInSetup() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    bool Made() const { return exit_ == 0 && fs::exists(File()); }
    fs::path File() const { return dir_ / "out" / ("lanmo-setup-" LANMO_VERSION ".exe"); }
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

} // namespace
} // namespace lanmo::e2e
