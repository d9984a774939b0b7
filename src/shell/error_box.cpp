#include "shell/error_box.h"

#include "feedback/window_placement.h"
#include "shell/qt_translations.h"

#include <QMessageBox>

#include <exception>

namespace lanmo::shell {

void ShowErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("岚墨输入法"), message, QMessageBox::Ok,
                    feedback::PanelWindow());
    feedback::KeepBesidePanel(&box);
    box.exec();
}

LanmoApplication::LanmoApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("lanmo"));
    setOrganizationName(QStringLiteral("lanmo"));
    setApplicationDisplayName(QStringLiteral("岚墨输入法"));
    InstallQtTranslations(*this);
}

bool LanmoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("An unexpected error occurred."));
    }
    return false;
}

} // namespace lanmo::shell
