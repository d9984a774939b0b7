#pragma once

#include <QApplication>
#include <QString>

namespace lanmo::shell {

// The standard error box: the program's title, the message, one button.
void ShowErrorBox(const QString& message);

// The application object. An exception that escapes an event handler is
// shown in the error box and the program goes on.
class LanmoApplication : public QApplication {
public:
    LanmoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace lanmo::shell
