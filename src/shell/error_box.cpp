#include "shell/error_box.h"

#include <QMessageBox>

#include <exception>

namespace lanmo::shell {

void ShowErrorBox(const QString& message) {
    QMessageBox::critical(nullptr, QStringLiteral("岚墨输入法"), message);
}

LanmoApplication::LanmoApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("lanmo"));
    setOrganizationName(QStringLiteral("lanmo"));
    setApplicationDisplayName(QStringLiteral("岚墨输入法"));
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
