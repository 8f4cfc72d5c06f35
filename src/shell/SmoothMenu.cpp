#include "SmoothMenu.h"

#include <kit/widgets/ScreenGeometry.h>

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int DesignWidth = 1029;

} // namespace

SmoothMenu::SmoothMenu(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SmoothMenu::addItem(const QString &caption, const QString &notes)
{
    m_items.append({caption, notes});
    updateHeight();
    update();
}

void SmoothMenu::setSelectedIndex(int index)
{
    if (index < -1 || index >= count() || index == m_selected)
        return;
    m_selected = index;
    update();
}

void SmoothMenu::clickItem(int index)
{
    if (index < 0 || index >= count())
        return;
    setSelectedIndex(index);
    emit itemClicked(index);
}

QFont SmoothMenu::captionFont() const
{
    return kit::pixelFont(QStringLiteral("Arial"), 16, false);
}

QFont SmoothMenu::activeCaptionFont() const
{
    return kit::pixelFont(QStringLiteral("Tahoma"), 15, false);
}

QFont SmoothMenu::notesFont() const
{
    return kit::pixelFont(QStringLiteral("Tahoma"), 11, true);
}

QRect SmoothMenu::itemRect(int index) const
{
    if (count() == 0)
        return {};
    const int w = width();
    const int left = w * index / count();
    const int right = w * (index + 1) / count();
    return QRect(left, 0, right - left, height());
}

QRect SmoothMenu::notesRect(const QRect &item) const
{
    return QRect(item.left() + NotesLeft, item.top() + NotesTop, item.width() - 2 * NotesLeft,
                 std::max(0, item.height() - NotesTop - 4));
}

int SmoothMenu::heightFor(int width) const
{
    if (count() == 0)
        return MinimumHeight;
    const QFontMetrics fm(notesFont());
    const int itemWidth = width / count() - 2 * NotesLeft;
    int notes = 0;
    for (const Item &item : m_items) {
        const QRect r = fm.boundingRect(QRect(0, 0, itemWidth, 10000),
                                        Qt::TextWordWrap | Qt::AlignLeft, item.notes);
        notes = std::max(notes, r.height());
    }
    return std::max(MinimumHeight, NotesTop + notes + 6);
}

void SmoothMenu::updateHeight()
{
    const int h = heightFor(width() > 0 && isVisible() ? width() : DesignWidth);
    if (h != minimumHeight() || h != maximumHeight())
        setFixedHeight(h);
}

QSize SmoothMenu::sizeHint() const
{
    return QSize(DesignWidth, heightFor(DesignWidth));
}

QSize SmoothMenu::minimumSizeHint() const
{
    return QSize(count() * 120, MinimumHeight);
}

int SmoothMenu::itemAt(const QPoint &pos) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemRect(i).contains(pos))
            return i;
    }
    return -1;
}

void SmoothMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient bar(0, 0, 0, height());
    bar.setColorAt(0.0, QColor(0x3C, 0x7D, 0xB8));
    bar.setColorAt(0.55, QColor(0x1F, 0x5F, 0x99));
    bar.setColorAt(1.0, QColor(0x12, 0x3F, 0x6B));
    p.fillRect(rect(), bar);

    for (int i = 0; i < count(); ++i) {
        const QRect item = itemRect(i);
        const bool active = i == m_selected || i == m_hovered;
        if (active) {
            QLinearGradient light(0, item.top(), 0, item.bottom());
            light.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF));
            light.setColorAt(1.0, i == m_selected ? QColor(0xF6, 0xD7, 0x8A)
                                                  : QColor(0xD5, 0xE6, 0xF6));
            QPainterPath shape;
            shape.addRoundedRect(QRectF(item).adjusted(3, 3, -3, -3), 6, 6);
            p.fillPath(shape, light);
        } else if (i > 0) {
            p.setPen(QColor(255, 255, 255, 60));
            p.drawLine(item.topLeft() + QPoint(0, 8), item.bottomLeft() - QPoint(0, 8));
        }

        const QColor ink = active ? Qt::black : Qt::white;
        p.setPen(ink);
        p.setFont(active ? activeCaptionFont() : captionFont());
        p.drawText(QRect(item.left() + NotesLeft, item.top() + 2, item.width() - 2 * NotesLeft,
                         NotesTop - 2),
                   Qt::AlignLeft | Qt::AlignVCenter, m_items.at(i).caption);

        p.setPen(active ? QColor(0x20, 0x20, 0x20) : QColor(0xE4, 0xEE, 0xF8));
        p.setFont(notesFont());
        p.drawText(notesRect(item), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                   m_items.at(i).notes);
    }

    if (hasFocus() && m_selected >= 0) {
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(itemRect(m_selected)).adjusted(5, 5, -5, -5), 5, 5);
    }
}

void SmoothMenu::mouseMoveEvent(QMouseEvent *event)
{
    const int hovered = itemAt(event->position().toPoint());
    if (hovered != m_hovered) {
        m_hovered = hovered;
        setCursor(hovered >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void SmoothMenu::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    clickItem(itemAt(event->position().toPoint()));
}

void SmoothMenu::leaveEvent(QEvent *)
{
    m_hovered = -1;
    update();
}

void SmoothMenu::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        setSelectedIndex(std::max(0, m_selected - 1));
        break;
    case Qt::Key_Right:
        setSelectedIndex(std::min(count() - 1, m_selected + 1));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        clickItem(m_selected);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SmoothMenu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = heightFor(width());
    if (h != height())
        setFixedHeight(h);
}

void SmoothMenu::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateHeight();
}
