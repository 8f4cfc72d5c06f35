#pragma once

#include <QObject>

class QWidget;

// For start-up measurements only: when the environment variable VELMORA_STARTUP_PROBE is set,
// ends the program as soon as the given window has first been drawn on the screen, so that a
// script can time a start from process launch to a visible main window.
class StartupProbe : public QObject
{
    Q_OBJECT

public:
    // Watches the window when the variable is set; does nothing otherwise.
    static void watch(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit StartupProbe(QObject *parent);
};
