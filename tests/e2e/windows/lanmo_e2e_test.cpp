// The Windows edition as a user meets it: lanmo-setup-<version>.exe
// installed silently into a fresh Wine prefix, the installed lanmo.exe
// started on a private Xvfb with openbox, its panel clicked with xdotool while
// notepad has the focus. The whole suite shares one installation and one
// panel; each case leaves the panel showing.
//
// The setup.exe: $LANMO_WINDOWS_SETUP, else the CMake cache's
// LANMO_WINDOWS_SETUP. A missing file fails every case.

// gtest first: Xlib defines None, a name gtest uses.
#include <gtest/gtest.h>

#include "package_query.h"
#include "panel_session.h"
#include "panel_window.h"
#include "wine_session.h"

#include <curl/curl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lanmo::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kCaption[] = "岚墨输入法";
constexpr Spot kMinimise{285 + 13, 8};
constexpr char kInstallDir[] = R"(%LOCALAPPDATA%\Programs\Lanmo)";
constexpr char kUninstallKey[] = R"(Software\Microsoft\Windows\CurrentVersion\Uninstall\Lanmo)";
constexpr Spot kHandwritingTab{3 + 5 * 50 + 25, 22 + 13};
// The pad lies over the input row's left part and the left column; its
// first candidate right of it.
constexpr Spot kPad{3, 48};
constexpr Spot kFirstHandwritten{203, 95};

// 十 as a mouse reports it on the pad: the same ink as the recognizer's unit
// test, the horizontal stroke then the vertical one.
constexpr char kTenInk[] = "30a70a36a73a40a74a47a73a54a71a59a70a64a69a71a68a76a67a81a67a85a66a"
                           "93a65a99a64a106a63a113a63a119a62a126a63a131a65a137a67a139a67"
                           "a69a18a73a21a79a26a79a32a80a37a80a41a81a46a81a52a82a59a83a65a83a"
                           "69a84a75a84a83a85a89a85a96a86a104a87a108a87a115a88a121a88a127a"
                           "89a132a89a139";

fs::path SetupFile() {
    const char* env = std::getenv("LANMO_WINDOWS_SETUP");
    return env && *env ? env : LANMO_WINDOWS_SETUP_FILE;
}

struct HttpResult {
    long status = 0;
    std::string body;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// GET, or POST of `body` when given.
HttpResult Http(const std::string& url, const std::string* body = nullptr) {
    HttpResult result;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &result.body);
    if (body)
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body->c_str());
    if (curl_easy_perform(curl.get()) == CURLE_OK)
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &result.status);
    return result;
}

// A loopback port free at the moment of asking.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class InstalledLanmo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        const fs::path setup = SetupFile();
        if (!fs::is_regular_file(setup)) {
            setupError_ = "no setup.exe at '" + setup.string() + "' (LANMO_WINDOWS_SETUP)";
            return;
        }
        wine_ = std::make_unique<WineSession>();
        wine_->Run({setup.string(), "/S"});
        const std::string dir = wine_->Run({"cmd", "/c", std::string("echo ") + kInstallDir});
        installDir_ = dir.substr(0, dir.find('\r'));
        installRoot_ = wine_->HostPath(installDir_);
        if (!fs::exists(installRoot_ / "bin/lanmo.exe"))
            setupError_ = "setup.exe /S installed no " + (installRoot_ / "bin/lanmo.exe").string();
    }
    static void TearDownTestSuite() {
        panel_.reset();
        wine_.reset();
    }

    void SetUp() override { ASSERT_EQ(setupError_, ""); }

    // Starts the panel unless it runs; true once its window shows.
    bool PanelShown() {
        if (!panel_)
            panel_ = wine_->Start({Program()});
        window_ = wine_->WaitForWindow(kCaption, 60s);
        return window_.has_value();
    }

    static std::string Program() { return installDir_ + R"(\bin\lanmo.exe)"; }

    void Click(Spot spot) {
        wine_->X().Xdotool({"mousemove", std::to_string(window_->x + spot.x),
                            std::to_string(window_->y + spot.y), "click", "1"});
    }

    // Hides the panel with its own button; true once it is hidden.
    bool Minimise() {
        Click(kMinimise);
        return WaitFor([&] { return !wine_->WaitForWindow(kCaption, 0ms); }, 10s);
    }

    ::testing::AssertionResult NotepadHasTheFocus() {
        const auto focus = wine_->Focus();
        if (focus && focus->foregroundClass == "Notepad" && focus->focusClass == "Edit")
            return ::testing::AssertionSuccess();
        if (!focus)
            return ::testing::AssertionFailure() << "the probe read no focus";
        return ::testing::AssertionFailure()
               << "foreground " << focus->foregroundClass << " '" << focus->foregroundTitle
               << "', focus " << focus->focusClass << " '" << focus->focusTitle << "'";
    }

    static inline std::string setupError_;
    static inline std::unique_ptr<WineSession> wine_;
    static inline std::unique_ptr<ChildProcess> panel_;
    static inline std::string installDir_;
    static inline fs::path installRoot_;
    std::optional<WineWindow> window_;
};

TEST_F(InstalledLanmo, InstallsTheProgramItsDataAndItsQtPlugin) {
    for (const char* file :
         {"bin/lanmo.exe", "bin/lanmo-recognizer.exe", "bin/7z.dll", "bin/libcurl-4.dll",
          "bin/Qt6Widgets.dll", "bin/platforms/qwindows.dll", "share/lanmo/handwriting-lanmo.model",
          "share/lanmo/handwriting-shape.model", "Uninstall.exe"})
        EXPECT_TRUE(fs::exists(installRoot_ / file)) << file;
}

// What Task Manager, the startup list and Explorer's properties show, and
// what Windows reads before the first window: both programs say who they are.
struct Identity {
    const char* file;
    const char* description;
};

TEST_F(InstalledLanmo, ProgramsCarryTheirVersionAndManifest) {
    for (const Identity& program :
         {Identity{R"(\bin\lanmo.exe)", "岚墨输入法"},
          Identity{R"(\bin\lanmo-recognizer.exe)", "岚墨输入法手写识别服务"}}) {
        const std::string file = installDir_ + program.file;
        EXPECT_EQ(wine_->Probe({"version", file}), std::string("岚墨输入法\tLanmo developers\t") +
                                                       program.description + "\t" LANMO_VERSION)
            << file;
        const std::string manifest = wine_->Probe({"manifest", file}).value_or("");
        for (const char* part :
             {"<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
              "PerMonitorV2</dpiAwareness>",
              "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
              "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
              ">UTF-8</activeCodePage>"})
            EXPECT_NE(manifest.find(part), std::string::npos) << file << " lacks " << part;
    }
}

TEST_F(InstalledLanmo, PanelShowsWithItsCaptionAndSize) {
    ASSERT_TRUE(PanelShown()) << "no panel window titled " << kCaption;
    EXPECT_EQ(window_->title, kCaption);
    EXPECT_EQ(window_->width, 356);
    EXPECT_EQ(window_->height, 237);
    wine_->X().Screenshot("windows-panel");
}

TEST_F(InstalledLanmo, ClicksTypeIntoNotepadWhichKeepsTheFocus) {
    ASSERT_TRUE(PanelShown());
    ASSERT_TRUE(wine_->StartNotepad());
    wine_->X().Activate(wine_->X().WaitForActive("notepad.exe"));
    WaitFor([&] { return bool(NotepadHasTheFocus()); }, 10s);
    ASSERT_TRUE(NotepadHasTheFocus());

    const std::string first = Character(Dict({"get", "StrokeCharacters", "1"}), 0);
    ASSERT_FALSE(first.empty()) << "lanmo-dict lists nothing for stroke 一";
    struct Step {
        Spot spot;
        std::string text; // notepad's whole text afterwards
    };
    // After a candidate the grid offers what follows it: the same cell then
    // types the first of those, as the screen shows.
    const std::string typed = first + Character(Dict({"get", "FollowUpCharacters", first}), 0);
    const Step steps[] = {
        {StrokeKey(1), ""},          {kFirstCandidate, first},     {kFirstCandidate, typed},
        {kComma, typed + "，"},      {kFullStop, typed + "，."},   {kSpace, typed + "，. "},
        {kBackspace, typed + "，."}, {kReturn, typed + "，.\r\n"},
    };
    Display* x = wine_->X().X();
    const Window panel = FindPanel(x, DefaultRootWindow(x), 1.0, "lanmo.exe");
    ASSERT_NE(panel, 0u);
    for (const Step& step : steps) {
        Click(step.spot);
        EXPECT_TRUE(wine_->WaitForNotepadText(step.text))
            << "after the click at " << step.spot.x << "," << step.spot.y << ": "
            << wine_->NotepadText().value_or("(no notepad)");
        EXPECT_TRUE(NotepadHasTheFocus());
        EXPECT_TRUE(PanelShowsItsState(x, panel))
            << "after the click at " << step.spot.x << "," << step.spot.y
            << " the panel does not show what it holds";
    }
    wine_->X().Screenshot("windows-panel-typed");
}

TEST_F(InstalledLanmo, SecondStartShowsThePanelInPlaceAndExits) {
    ASSERT_TRUE(PanelShown());
    ASSERT_TRUE(Minimise());
    const auto second = wine_->Start({Program()});
    EXPECT_TRUE(second->WaitExit(30s)) << "the second start kept running";
    const auto shown = wine_->WaitForWindow(kCaption, 20s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->x, window_->x);
    EXPECT_EQ(shown->y, window_->y);
}

TEST_F(InstalledLanmo, TovaAddressShowsThePanel) {
    ASSERT_TRUE(PanelShown());
    ASSERT_TRUE(Minimise());
    // Windows' shell finds the handler the program registered per user,
    // HKCU\Software\Classes, through HKEY_CLASSES_ROOT. Wine 8's shell does
    // not look there, so the test follows the registration as Windows'
    // would: the command must be the installed program with the address.
    const std::string exported = wine_->RegExport(R"(Software\Classes\tova\shell\open\command)");
    const std::string program = Program();
    std::string escaped; // as a .reg file writes the value
    for (char c : "\"" + program + "\" \"%1\"")
        escaped += (c == '\\' || c == '"') ? std::string("\\") + c : std::string(1, c);
    ASSERT_NE(exported.find("@=\"" + escaped + "\""), std::string::npos) << exported;
    const auto handler = wine_->Start({program, "tova:x"});
    EXPECT_TRUE(handler->WaitExit(30s)) << "the handler kept running beside the panel";
    EXPECT_TRUE(wine_->WaitForWindow(kCaption, 30s));
}

TEST_F(InstalledLanmo, EndpointAnswersOnLoopback) {
    ASSERT_TRUE(PanelShown());
    HttpResult reply;
    WaitFor([&] { return (reply = Http("http://127.0.0.1:6226/Key")).status == 200; }, 20s);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "var tovaKey=" LANMO_ENDPOINT_KEY_TEXT ";");
}

TEST_F(InstalledLanmo, InstalledRecognizerReadsTen) {
    const std::string port = std::to_string(FreePort());
    const auto service = wine_->Start(
        {installDir_ + R"(\bin\lanmo-recognizer.exe)", "--listen", "127.0.0.1:" + port});
    const std::string body = std::string("type=1&wd=") + kTenInk;
    HttpResult reply;
    WaitFor([&] { return (reply = Http("http://127.0.0.1:" + port + "/", &body)).status == 200; },
            60s);
    ASSERT_EQ(reply.status, 200) << reply.body;
    // Candidates best first, each UTF-16 unit as a \u escape: 十 is U+5341.
    EXPECT_TRUE(reply.body.starts_with(R"({"s":"\u5341)")) << reply.body;
}

// The pad as a user writes on it: 十 drawn with the mouse, read by the
// service the panel runs for itself (zinnia, libmicrohttpd and libcurl, all
// of them Windows builds), its first candidate typed into notepad.
TEST_F(InstalledLanmo, TenDrawnOnThePadIsTyped) {
    ASSERT_TRUE(PanelShown());
    if (!wine_->NotepadText()) {
        ASSERT_TRUE(wine_->StartNotepad());
    }
    wine_->X().Activate(wine_->X().WaitForActive("notepad.exe"));
    ASSERT_TRUE(WaitFor([&] { return bool(NotepadHasTheFocus()); }, 10s));
    Display* x = wine_->X().X();
    // Wine names the class of a program's windows after its file.
    const Window panel = FindPanel(x, DefaultRootWindow(x), 1.0, "lanmo.exe");
    ASSERT_NE(panel, 0u);

    Click(kHandwritingTab);
    WaitUntilStill(x, panel, 20s);
    const Spot pad{window_->x + kPad.x, window_->y + kPad.y};
    const Spot strokes[][2] = {{{30, 95}, {160, 95}}, {{95, 25}, {95, 170}}};
    for (const auto& [from, to] : strokes) {
        wine_->X().Xdotool({"mousemove", std::to_string(pad.x + from.x),
                            std::to_string(pad.y + from.y), "mousedown", "1"});
        for (int k = 1; k <= 20; ++k)
            wine_->X().Xdotool({"mousemove",
                                std::to_string(pad.x + from.x + (to.x - from.x) * k / 20),
                                std::to_string(pad.y + from.y + (to.y - from.y) * k / 20)});
        wine_->X().Xdotool({"mouseup", "1"});
    }
    // The answer to the last stroke shown.
    WaitUntilStill(x, panel, 30s, 2s);
    const std::string before = wine_->NotepadText().value_or("");
    Click(kFirstHandwritten);
    EXPECT_TRUE(wine_->WaitForNotepadText(before + "十"))
        << wine_->NotepadText().value_or("(no notepad)");
    EXPECT_TRUE(NotepadHasTheFocus());
    wine_->X().Screenshot("windows-panel-handwriting");
}

// Last, as it takes the installation away. The panel runs, as autostart
// leaves it; the installer run over it, and then the uninstaller, must end
// it before they write or remove a file (Windows refuses to touch a running
// program's files), and the uninstaller must leave nothing behind.
TEST_F(InstalledLanmo, ReinstallAndUninstallEndTheRunningPanel) {
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(wine_->RunForStatus({SetupFile().string(), "/S"}, 3min), 0);
    EXPECT_TRUE(panel_->WaitExit(10s)) << "the panel outlived the install over it";
    EXPECT_TRUE(fs::exists(installRoot_ / "bin/lanmo.exe"));

    panel_.reset();
    ASSERT_TRUE(PanelShown()) << "the reinstalled panel does not start";
    // The uninstaller copies itself away and returns at once; the copy works.
    wine_->Run({installDir_ + R"(\Uninstall.exe)", "/S"});
    EXPECT_TRUE(WaitFor([&] { return !fs::exists(installRoot_); }, 60s)) << [&] {
        std::string left;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(installRoot_, error))
            left += " " + entry.path().lexically_relative(installRoot_).string();
        return "left:" + left;
    }();
    EXPECT_TRUE(panel_->WaitExit(10s)) << "the panel outlived the uninstall";
    EXPECT_TRUE(wine_->RegExport(kUninstallKey).empty());
    panel_.reset();
}

} // namespace
} // namespace lanmo::e2e
