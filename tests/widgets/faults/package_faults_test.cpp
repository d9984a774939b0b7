#include "endpoint/http_server_module.h"
#include "panel/ime_form.h"
#include "platform/linux/linux_system_services.h"
#include "platform/simulated/simulated_window_system.h"
#include "seven_zip_package.h"
#include "shell/application.h"
#include "temp_file.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace lanmo::faults {
namespace {

const QString kPassword = QStringLiteral("FaultFixture");

TEST(PackageFaults, AnUnloadableSevenZipLibraryIsReportedAndThePanelStaysUsable) {
    QTemporaryDir dir;
    std::vector<fixtures::PackageEntry> entries;
    for (int i = 0; i < 15; ++i)
        entries.push_back({QByteArray("1=一")});
    const QString package = WriteFile(dir, "ime.7z", fixtures::MakePackage(entries, kPassword));
    const std::string libraries[] = {
        "/nonexistent/lanmo/7z.so",
        WriteFile(dir, "7z.so", "not a shared object").toStdString(),
    };
    for (const std::string& library : libraries) {
        SCOPED_TRACE(library);
        QTemporaryDir home;
        platform::LinuxSystemServicesOptions options;
        options.dataHome = std::filesystem::path(home.filePath("data").toStdString());
        options.configHome = std::filesystem::path(home.filePath("config").toStdString());
        QStringList errors;
        shell::ApplicationParts parts;
        parts.system = std::make_unique<platform::LinuxSystemServices>(options);
        parts.textRoute = std::make_unique<platform::simulated::SimulatedWindowSystem>(7);
        parts.package = {package, kPassword, library};
        parts.reportError = [&errors](const QString& message) { errors << message; };
        shell::Application app(std::move(parts));
        app.Build();

        ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
        EXPECT_TRUE(errors[0].contains(QString::fromStdString("Error loading library " + library)))
            << errors[0].toStdString();
        EXPECT_EQ(app.DataModuleIME()->loadState(), dictionary::LoadState::Loading);
        panel::TIMEForm* form = app.IMEForm();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isEnabled());
        // A click still does its work: the minimise button hides the panel.
        form->ShowPanelTopmost();
        ASSERT_TRUE(form->isVisible());
        QTest::mouseClick(form->HeadButton("btnHead_Min"), Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    }
}

} // namespace
} // namespace lanmo::faults
