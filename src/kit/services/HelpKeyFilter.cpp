#include "HelpKeyFilter.h"

#include "ErrorGuard.h"
#include "Help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kit {

HelpKeyFilter::HelpKeyFilter(QObject *parent)
    : QObject(parent)
{}

int HelpKeyFilter::contextFor(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const int context = w->property(Help::ContextProperty).toInt();
        if (context > 0)
            return context;
        if (w->isWindow())
            break;
    }
    return 0;
}

bool HelpKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    // The key reaches the filter once per widget it is delivered to; only the first counts.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return QObject::eventFilter(watched, event);
    const QWidget *start = QApplication::focusWidget();
    if (!start || start->window() != widget->window())
        start = widget;
    const int context = contextFor(start);
    if (context <= 0)
        return QObject::eventFilter(watched, event);
    guarded([context] { Help::instance().showContext(context); });
    return true;
}

} // namespace kit
