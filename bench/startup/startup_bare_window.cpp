// The yardstick: a bare main window of the program's size and title, shown
// the way the program shows its own.

#include "first_paint.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    exitAfterFirstPaint([](const QWidget*) { return true; });
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("MIRVO - PELK Dozivuvur Counter"));
    window.setMinimumSize(1280, 720);
    window.setCentralWidget(new QWidget);
    window.show();
    window.resize(1280, 720);
    return QApplication::exec();
}
