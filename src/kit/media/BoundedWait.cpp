#include "BoundedWait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace kit {

BoundedWait::BoundedWait(std::chrono::milliseconds limit, QObject *parent)
    : QObject(parent)
    , m_limit(limit)
{}

bool BoundedWait::exec()
{
    if (m_finished)
        return true;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    limit.start(m_limit);
    QCoreApplication::instance()->installEventFilter(this);
    m_loop.exec(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::instance()->removeEventFilter(this);
    return m_finished;
}

void BoundedWait::finish()
{
    m_finished = true;
    m_loop.quit();
}

bool BoundedWait::eventFilter(QObject *watched, QEvent *event)
{
    // A window closed now would end its modal loop before that loop has started.
    if (event->type() == QEvent::Close)
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace kit
