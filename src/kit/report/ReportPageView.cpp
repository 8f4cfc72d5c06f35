/*
 * Shows one page of a shared report document. The setters store the page, scale or highlight and
 * schedule a repaint. sizeHint and paintEvent both take the paper as the document's page size
 * times the scale, framed by deskMargin on every side. paintEvent draws the grey desk, a shadow
 * offset by 3 pixels and the white paper. It then clips to the paper and moves and scales the
 * painter so ReportPainter paints in report units.
 */
#include "ReportPageView.h"

#include "ReportDocument.h"

#include <QPaintEvent>
#include <QPainter>

namespace kit {

ReportPageView::ReportPageView(std::shared_ptr<const ReportDocument> document, QWidget *parent)
    : QWidget(parent)
    , m_document(std::move(document))
{
    setObjectName(QStringLiteral("pageView"));
    // Each paint fills its whole event rect first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReportPageView::setPage(int page)
{
    m_page = page;
    update();
}

void ReportPageView::setScale(double scale)
{
    m_scale = scale;
    // The widget takes its new size at once; an 816 x 1056 page at scale 0.5 gives 432 x 552.
    resize(sizeHint());
    updateGeometry();
    update();
}

void ReportPageView::setHighlight(const std::optional<ReportHighlight> &highlight)
{
    m_highlight = highlight;
    update();
}

QPointF ReportPageView::toWidget(const QPointF &pagePoint) const
{
    return QPointF(deskMargin, deskMargin) + pagePoint * m_scale;
}

QSize ReportPageView::sizeHint() const
{
    const QSizeF page = m_document->pageSize() * m_scale;
    return QSize(int(std::ceil(page.width())) + 2 * deskMargin,
                 int(std::ceil(page.height())) + 2 * deskMargin);
}

void ReportPageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(128, 128, 128));
    const QSizeF size = m_document->pageSize() * m_scale;
    const QRectF paper(deskMargin, deskMargin, size.width(), size.height());
    painter.fillRect(paper.translated(3, 3), QColor(64, 64, 64));
    painter.fillRect(paper, Qt::white);
    // A page outside the document still shows as blank paper.
    if (m_page < 0 || m_page >= m_document->pageCount())
        return;
    painter.setClipRect(paper);
    painter.translate(paper.topLeft());
    painter.scale(m_scale, m_scale);
    ReportPainter::paint(painter, m_document->pages[size_t(m_page)],
                         m_highlight ? &*m_highlight : nullptr);
}

} // namespace kit
