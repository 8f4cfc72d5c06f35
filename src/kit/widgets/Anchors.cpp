#include "Anchors.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>

namespace kit {

Anchors::Anchors(QWidget *container)
    : QObject(container)
    , m_container(container)
    , m_designSize(container->size())
{
    container->installEventFilter(this);
}

void Anchors::add(QWidget *control, Sides sides)
{
    m_anchors.append({control, control->geometry(), sides});
    if (m_container->size() != m_designSize)
        apply(m_container->size());
}

bool Anchors::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        apply(static_cast<QResizeEvent *>(event)->size());
    return QObject::eventFilter(watched, event);
}

void Anchors::apply(const QSize &size)
{
    const int dx = size.width() - m_designSize.width();
    const int dy = size.height() - m_designSize.height();
    for (const Anchor &a : std::as_const(m_anchors)) {
        if (!a.control)
            continue;
        QRect r = a.design;
        if (a.sides & Right) {
            if (a.sides & Left)
                r.setWidth(std::max(0, r.width() + dx));
            else
                r.moveLeft(r.left() + dx);
        }
        if (a.sides & Bottom) {
            if (a.sides & Top)
                r.setHeight(std::max(0, r.height() + dy));
            else
                r.moveTop(r.top() + dy);
        }
        a.control->setGeometry(r);
    }
}

} // namespace kit
