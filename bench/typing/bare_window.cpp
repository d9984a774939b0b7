// The yardstick for the panel's memory: a bare Qt widgets program showing one
// window of the panel's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(356, 237);
    window.show();
    return app.exec();
}
