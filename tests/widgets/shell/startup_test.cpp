#include "dictionary/load_dictionary.h"
#include "dictionary/load_error.h"
#include "endpoint/http_server_module.h"
#include "panel/ime_form.h"
#include "platform/current_thread.h"
#include "platform/linux/linux_system_services.h"
#include "platform/simulated/simulated_window_system.h"
#include "seven_zip_package.h"
#include "shell/application.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lanmo;

namespace {

const QString kPassword = QStringLiteral("StartupFixture");

std::vector<fixtures::PackageEntry> fifteenEntries() {
    std::vector<fixtures::PackageEntry> entries;
    entries.push_back({QByteArray("0画\r\n1画")});
    entries.push_back({QByteArray("一=10")});
    for (int i = 2; i < 15; ++i)
        entries.push_back({QByteArray("1=一\n中=国")});
    return entries;
}

// Writes a package made by the 7z command where the panel reads it from.
QString writePackage(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("ime.7z"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

class RecordingView : public dictionary::LoadDictionaryView {
public:
    void ShowForLoading() override { log.push_back("show"); }
    void SetPanelEnabled(bool on) override {
        enabled = on;
        log.push_back(on ? "enable" : "disable");
    }
    void SetLogoCaption(const QString& caption) override {
        captions << caption;
        EXPECT_FALSE(enabled) << "the panel ignores input while loading";
    }
    void ProcessPendingMessages() override {}
    void FillCharacterLists() override { log.push_back("lists"); }

    std::vector<std::string> log;
    QStringList captions;
    bool enabled = true;
};

TEST(LoadDictionary, ProgressCaptionsThenTitle) {
    QTemporaryDir dir;
    const QString package = writePackage(dir, fixtures::MakePackage(fifteenEntries(), kPassword));
    dictionary::Tables tables;
    tables.create();
    dictionary::LoadState state = dictionary::LoadState::NotLoaded;
    RecordingView view;
    dictionary::LoadDictionary(view, tables, state, {package, kPassword, {}});

    QStringList expected;
    for (int p : {0, 7, 13, 20, 27, 33, 40, 47, 53, 60, 67, 73, 80, 87, 93})
        expected << QStringLiteral("加载中……%1%").arg(p);
    expected << QStringLiteral("岚墨输入法");
    EXPECT_EQ(view.captions, expected);
    EXPECT_EQ(view.log, (std::vector<std::string>{"show", "disable", "lists", "enable"}));
    EXPECT_EQ(state, dictionary::LoadState::Loaded);
    EXPECT_EQ(tables.FollowUpCharacters->value(u"中").toString(), "国");
}

TEST(LoadDictionary, FailuresCleanUpAndLeaveLoading) {
    QTemporaryDir dir;
    const QString package = writePackage(dir, fixtures::MakePackage(fifteenEntries(), kPassword));
    const dictionary::PackageSource sources[] = {
        {package, QStringLiteral("wrong password"), {}},
        {dir.filePath(QStringLiteral("missing.7z")), kPassword, {}},
        {package, kPassword, "/nonexistent/7z.so"},
    };
    for (const auto& source : sources) {
        dictionary::Tables tables;
        tables.create();
        dictionary::LoadState state = dictionary::LoadState::NotLoaded;
        RecordingView view;
        EXPECT_THROW(dictionary::LoadDictionary(view, tables, state, source),
                     dictionary::LoadError);
        EXPECT_EQ(state, dictionary::LoadState::Loading);
        EXPECT_TRUE(view.enabled);
        EXPECT_EQ(view.log.back(), "enable");
    }
}

TEST(MoveForm, GoldenSectionOfThePrimaryScreen) {
    EXPECT_EQ(panel::MoveFormPosition({1920, 1080}), QPoint(1187, 540));
    EXPECT_EQ(panel::MoveFormPosition({1024, 768}), QPoint(633, 384));
    EXPECT_EQ(panel::MoveFormPosition({1000, 5}), QPoint(618, 2)); // 2.5 rounds to even
}

struct StartedApplication {
    explicit StartedApplication(const QString& package, const QString& password) {
        platform::LinuxSystemServicesOptions options;
        options.dataHome = std::filesystem::path(home.filePath("data").toStdString());
        options.configHome = std::filesystem::path(home.filePath("config").toStdString());
        shell::ApplicationParts parts;
        parts.system = std::make_unique<platform::LinuxSystemServices>(options);
        parts.textRoute = std::make_unique<platform::simulated::SimulatedWindowSystem>(7);
        parts.package = {package, password, {}};
        parts.reportError = [this](const QString& message) { errors << message; };
        parts.trace = [this](std::string_view step) { trace.emplace_back(step); };
        app = std::make_unique<shell::Application>(std::move(parts));
    }
    QTemporaryDir home;
    QStringList errors;
    std::vector<std::string> trace;
    std::unique_ptr<shell::Application> app;
};

TEST(Application, StartsAndEndsInOrder) {
    QTemporaryDir dir;
    const QString package = writePackage(dir, fixtures::MakePackage(fifteenEntries(), kPassword));
    StartedApplication started(package, kPassword);
    started.app->Build();
    EXPECT_TRUE(started.errors.isEmpty()) << started.errors.join('\n').toStdString();
    auto* form = started.app->IMEForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "岚墨输入法");
    EXPECT_EQ(form->size(), QSize(356, 237));
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->ButtonLogo()->text(), "岚墨输入法");
    EXPECT_TRUE(started.app->DataModuleHTTPServer()->active());
    EXPECT_EQ(started.app->DataModuleIME()->UIThreadId(), platform::CurrentThreadId());

    started.app.reset();
    EXPECT_EQ(started.trace, (std::vector<std::string>{
                                 "DataModuleHTTPServer created",
                                 "DataModuleIME created",
                                 "RegisterUrlProtocol tova",
                                 "Server_Active",
                                 "tables created",
                                 "IMEForm created",
                                 "dictionary loaded",
                                 "IMEForm destroyed",
                                 "tables freed",
                                 "DataModuleIME destroyed",
                                 "DataModuleHTTPServer destroyed",
                             }));
}

TEST(Application, WrongPasswordIsReportedAndThePanelStaysUsable) {
    QTemporaryDir dir;
    const QString package = writePackage(dir, fixtures::MakePackage(fifteenEntries(), kPassword));
    StartedApplication started(package, QStringLiteral("not it"));
    started.app->Build();
    ASSERT_EQ(started.errors.size(), 1);
    EXPECT_TRUE(started.errors[0].contains("password")) << started.errors[0].toStdString();
    EXPECT_TRUE(started.app->IMEForm()->isEnabled());
    EXPECT_EQ(started.app->DataModuleIME()->loadState(), dictionary::LoadState::Loading);
}

} // namespace
