#pragma once

#include <QObject>

class QWidget;

namespace kit {

// Installed on the application: F1 in any window opens the help at that window's context, the
// "helpContext" property of the focused widget or of the nearest parent that carries one. A
// window without a context swallows nothing: F1 then goes on to the widget as usual.
class HelpKeyFilter : public QObject
{
    Q_OBJECT

public:
    explicit HelpKeyFilter(QObject *parent = nullptr);

    // The context that F1 would open for a widget; 0 when none applies.
    static int contextFor(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kit
