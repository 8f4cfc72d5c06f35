#include "ReportPainter.h"

#include "ReportPage.h"
#include "ReportUnits.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace kit {

namespace {

const QColor highlightColor(255, 230, 0);

void paintText(QPainter &p, const PageText &t, const ReportHighlight *hl)
{
    QList<QTextLayout::FormatRange> selections;
    if (hl) {
        QTextLayout::FormatRange range;
        range.start = t.textStart() + hl->start;
        range.length = hl->length;
        range.format.setBackground(highlightColor);
        selections << range;
    }
    // Only the lines of this page.
    const QTextLine first = t.layout->lineAt(t.firstLine);
    const QTextLine last = t.layout->lineAt(t.firstLine + t.lineCount - 1);
    // In page coordinates; lines that only touch it are left out.
    const QRectF clip(t.origin.x() - 1e6, t.origin.y() + first.y() + 0.5, 2e6,
                      last.y() + last.height() - first.y() - 1);
    p.setPen(t.color);
    // A text wider than its box is cut at the box's sides: the box is all the room the layout
    // gives it, and beyond it stands the next object of the line.
    const QRectF drawn = t.bounds();
    const double slack = 0.5;
    if (drawn.left() < t.box.left() - slack || drawn.right() > t.box.right() + slack) {
        p.save();
        p.setClipRect(QRectF(t.box.left(), clip.top(), t.box.width(), clip.height()),
                      Qt::IntersectClip);
        t.layout->draw(&p, t.origin, selections, clip);
        p.restore();
        return;
    }
    t.layout->draw(&p, t.origin, selections, clip);
}

void paintRichText(QPainter &p, const PageRichText &r, const ReportHighlight *hl)
{
    p.save();
    p.translate(r.origin.x(), r.origin.y() - r.top);
    const QRectF clip(0, r.top, r.width(), r.bottom - r.top);
    p.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    // The layout also draws lines that only touch its clip: those belong to the pages before
    // and after, and would be in this page's text though clipped from its picture.
    context.clip = clip.adjusted(0, 0.5, 0, -0.5);
    context.palette.setColor(QPalette::Text, Qt::black);
    if (hl) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = QTextCursor(r.document.get());
        selection.cursor.setPosition(r.textStart + hl->start);
        selection.cursor.setPosition(r.textStart + hl->start + hl->length,
                                     QTextCursor::KeepAnchor);
        selection.format.setBackground(highlightColor);
        context.selections << selection;
    }
    r.document->documentLayout()->draw(&p, context);
    p.restore();
}

} // namespace

double ReportPainter::scaleFor(double deviceDpi)
{
    return deviceDpi / reportUnitsPerInch;
}

void ReportPainter::paint(QPainter &painter, const ReportPage &page,
                          const ReportHighlight *highlight)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (size_t i = 0; i < page.items.size(); ++i) {
        const ReportHighlight *hl = highlight && highlight->item == int(i) ? highlight : nullptr;
        const PageItem &item = page.items[i];
        if (const auto *t = std::get_if<PageText>(&item)) {
            paintText(painter, *t, hl);
        } else if (const auto *r = std::get_if<PageRichText>(&item)) {
            paintRichText(painter, *r, hl);
        } else if (const auto *pic = std::get_if<PagePicture>(&item)) {
            painter.drawImage(pic->rect, pic->image);
        } else if (const auto *l = std::get_if<PageLine>(&item)) {
            painter.setPen(QPen(l->color, l->width, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(l->line);
        }
    }
    painter.restore();
}

} // namespace kit
