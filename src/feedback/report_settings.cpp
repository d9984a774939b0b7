#include "feedback/report_settings.h"

#include <QSettings>

namespace lanmo::feedback {
namespace {

QSettings OpenSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("lanmo"),
                     QStringLiteral("lanmo"));
}

bool Usable(const QString& value) {
    return !value.trimmed().isEmpty() && !value.contains(QLatin1Char('\r')) &&
           !value.contains(QLatin1Char('\n'));
}

} // namespace

std::optional<ReportSettings> LoadReportSettings() {
    // The user scope falls back to the system file for keys it lacks.
    const QSettings settings = OpenSettings();
    const auto value = [&settings](const char* key) {
        return settings.value(QStringLiteral("report/") + QLatin1String(key)).toString();
    };
    ReportSettings report{value("server").trimmed(), value("account").trimmed(), value("password"),
                          value("recipient").trimmed()};
    if (!Usable(report.Server) || !Usable(report.Account) || !Usable(report.Password) ||
        !Usable(report.Recipient))
        return std::nullopt;
    return report;
}

QString ReportSettingsFile() {
    return OpenSettings().fileName();
}

} // namespace lanmo::feedback
