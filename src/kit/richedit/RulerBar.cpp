#include "RulerBar.h"

#include "kit/rtf/RtfHangingTab.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>

#include <cmath>

namespace kit {

namespace {

constexpr qreal pixelsPerInch = 96.0;
constexpr qreal snap = pixelsPerInch / 16;
constexpr int rulerHeight = 22;
constexpr int grabDistance = 5;       // how close to a marker a press must be
constexpr int dropAway = 12;  // a tab dragged this far off the ruler is cleared

QPolygon triangle(int x, bool pointingDown, int top)
{
    return pointingDown ? QPolygon({QPoint(x - 4, top), QPoint(x + 4, top), QPoint(x, top + 5)})
                        : QPolygon({QPoint(x - 4, top + 5), QPoint(x + 4, top + 5),
                                    QPoint(x, top)});
}

} // namespace

RulerBar::RulerBar(QTextEdit *editor, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("ruler"));
    setFixedHeight(rulerHeight);
    setToolTip(QStringLiteral("Drag the markers to indent; click to set a tab stop"));
    const auto refresh = [this] { update(); };
    connect(editor, &QTextEdit::cursorPositionChanged, this, refresh);
    connect(editor, &QTextEdit::textChanged, this, refresh);
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
}

QSize RulerBar::sizeHint() const
{
    return {200, rulerHeight};
}

qreal RulerBar::textWidth() const
{
    return m_editor->viewport()->width() - 2 * m_editor->document()->documentMargin();
}

int RulerBar::xFor(qreal position) const
{
    const QPoint origin = m_editor->viewport()->mapTo(window(), QPoint(0, 0))
                          - mapTo(window(), QPoint(0, 0));
    return int(std::lround(origin.x() + m_editor->document()->documentMargin() + position
                           - m_editor->horizontalScrollBar()->value()));
}

qreal RulerBar::extraIndent() const
{
    const QTextBlock block = m_editor->textCursor().block();
    int steps = block.blockFormat().indent();
    if (const QTextList *list = block.textList())
        steps += list->format().indent();
    return steps * m_editor->document()->indentWidth();
}

qreal RulerBar::tabOrigin(const QTextBlockFormat &format) const
{
    return extraIndent() + format.leftMargin() + format.textIndent();
}

qreal RulerBar::positionFor(int x) const
{
    const qreal raw = x - xFor(0);
    return std::round(raw / snap) * snap;
}

void RulerBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QTextBlockFormat f = m_editor->textCursor().blockFormat();
    const qreal width = textWidth();
    p.fillRect(QRect(QPoint(xFor(0), 2), QPoint(xFor(width), rulerHeight - 3)), palette().base());
    p.setPen(palette().text().color());
    QFont small = font();
    small.setPointSizeF(qMax(6.0, small.pointSizeF() * 0.75));
    p.setFont(small);
    for (int i = 1; i * snap * 2 < width; ++i) {
        const int x = xFor(i * snap * 2);
        if (i % 8 == 0)
            p.drawText(QRect(x - 10, 3, 20, 10), Qt::AlignCenter, QString::number(i / 8));
        else
            p.drawLine(x, rulerHeight / 2 - (i % 4 == 0 ? 3 : 1), x, rulerHeight / 2 + 1);
    }
    p.setBrush(palette().button());
    const qreal left = extraIndent() + f.leftMargin();
    p.drawPolygon(triangle(xFor(left + f.textIndent()), true, 1));
    p.drawPolygon(triangle(xFor(left), false, rulerHeight - 7));
    p.drawPolygon(triangle(xFor(width - f.rightMargin()), false, rulerHeight - 7));
    for (const QTextOption::Tab &tab : f.tabPositions()) {
        const int x = xFor(left + f.textIndent() + tab.position);
        p.drawLine(x, rulerHeight - 8, x, rulerHeight - 3);
        p.drawLine(x, rulerHeight - 3, x + 4, rulerHeight - 3);
    }
}

RulerBar::Marker RulerBar::markerAt(const QPoint &pos, int *tab) const
{
    const QTextBlockFormat f = m_editor->textCursor().blockFormat();
    const auto near = [&](qreal position) { return std::abs(pos.x() - xFor(position)) <= grabDistance; };
    const bool top = pos.y() < rulerHeight / 2;
    const qreal left = extraIndent() + f.leftMargin();
    if (top && near(left + f.textIndent()))
        return Marker::FirstLine;
    if (!top && near(left))
        return Marker::Left;
    if (!top && near(textWidth() - f.rightMargin()))
        return Marker::Right;
    const QList<QTextOption::Tab> tabs = f.tabPositions();
    for (int i = 0; i < tabs.size(); ++i) {
        if (near(left + f.textIndent() + tabs.at(i).position)) {
            *tab = i;
            return Marker::Tab;
        }
    }
    return Marker::None;
}

void RulerBar::mergeFormat(const QTextBlockFormat &format)
{
    mergeParagraphFormat(m_editor->textCursor(), format);
    update();
}

void RulerBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_editor->isReadOnly())
        return;
    m_drag = markerAt(event->position().toPoint(), &m_tab);
    if (m_drag != Marker::None)
        return;
    const qreal position = positionFor(event->position().toPoint().x());
    if (position <= 0 || position >= textWidth())
        return;
    const QTextBlockFormat f = m_editor->textCursor().blockFormat();
    QList<QTextOption::Tab> tabs = f.tabPositions();
    tabs.append(QTextOption::Tab(position - tabOrigin(f), QTextOption::LeftTab));
    std::sort(tabs.begin(), tabs.end(),
              [](const auto &a, const auto &b) { return a.position < b.position; });
    QTextBlockFormat format;
    format.setTabPositions(tabs);
    mergeFormat(format);
}

void RulerBar::dragTo(const QPoint &pos)
{
    const QTextBlockFormat f = m_editor->textCursor().blockFormat();
    const qreal position = qBound<qreal>(0, positionFor(pos.x()), textWidth());
    const qreal extra = extraIndent();
    QTextBlockFormat format;
    switch (m_drag) {
    case Marker::FirstLine:
        format.setTextIndent(position - extra - f.leftMargin());
        break;
    case Marker::Left:
        // The first line stays where it is: only the following lines move.
        format.setLeftMargin(position - extra);
        format.setTextIndent(extra + f.leftMargin() + f.textIndent() - position);
        break;
    case Marker::Right:
        format.setRightMargin(textWidth() - position);
        break;
    case Marker::Tab: {
        QList<QTextOption::Tab> tabs = f.tabPositions();
        if (m_tab < 0 || m_tab >= tabs.size())
            return;
        tabs[m_tab].position = position - tabOrigin(f);
        format.setTabPositions(tabs);
        break;
    }
    case Marker::None:
        return;
    }
    mergeFormat(format);
}

void RulerBar::mouseMoveEvent(QMouseEvent *event)
{
    dragTo(event->position().toPoint());
}

void RulerBar::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_drag == Marker::Tab && (pos.y() < -dropAway || pos.y() > rulerHeight + dropAway)) {
        QList<QTextOption::Tab> tabs = m_editor->textCursor().blockFormat().tabPositions();
        if (m_tab >= 0 && m_tab < tabs.size())
            tabs.removeAt(m_tab);
        QTextBlockFormat format;
        format.setTabPositions(tabs);
        mergeFormat(format);
    } else {
        dragTo(pos);
    }
    m_drag = Marker::None;
    m_tab = -1;
}

} // namespace kit
