#include "shell/panel_size.h"

#include <QSettings>

#include <algorithm>

namespace lanmo::shell {
namespace {

// A file of its own: the user's read-only settings (the report mail
// account) are never written by the panel.
QSettings PanelSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lanmo"),
                     QStringLiteral("panel"));
}

const QString kSizeKey = QStringLiteral("panel/size");

} // namespace

int StoredPanelSize() {
    const int stored = PanelSettings().value(kSizeKey, 100).toInt();
    return std::ranges::find(kPanelSizes, stored) != kPanelSizes.end() ? stored : 100;
}

bool StorePanelSize(int percent) {
    if (std::ranges::find(kPanelSizes, percent) == kPanelSizes.end())
        return false;
    QSettings settings = PanelSettings();
    settings.setValue(kSizeKey, percent);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace lanmo::shell
