// The yardstick of the start-up measurement: a bare Qt Widgets window of the main window's size,
// started and ended exactly as the program is under VELMORA_STARTUP_PROBE.
#include <app/StartupProbe.h>

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(1029, 594);
    StartupProbe::watch(&window);
    window.show();
    return QApplication::exec();
}
