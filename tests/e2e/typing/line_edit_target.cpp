// A typing target for the end-to-end tests: one line edit that prints its
// whole text after every change ("text:…"), "return" when Return is
// pressed and "active" when its window becomes the active one, one line
// each, flushed at once.

#include <QApplication>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLineEdit edit;
    edit.setWindowTitle("lanmo line edit target");
    edit.resize(400, 40);
    QObject::connect(&edit, &QLineEdit::textChanged, [](const QString& text) {
        std::printf("text:%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    QObject::connect(&edit, &QLineEdit::returnPressed, [] {
        std::printf("return\n");
        std::fflush(stdout);
    });
    QObject::connect(&app, &QGuiApplication::applicationStateChanged,
                     [](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive) {
                             std::printf("active\n");
                             std::fflush(stdout);
                         }
                     });
    edit.show();
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
