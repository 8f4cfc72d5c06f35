#include "StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

StartupProbe::StartupProbe(QObject *parent)
    : QObject(parent)
{}

void StartupProbe::watch(QWidget *window)
{
    if (qEnvironmentVariableIsEmpty("VELMORA_STARTUP_PROBE"))
        return;
    window->installEventFilter(new StartupProbe(window));
}

bool StartupProbe::eventFilter(QObject *watched, QEvent *event)
{
    // The first paint of the window means it is on the screen; leave once it is done.
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
}
