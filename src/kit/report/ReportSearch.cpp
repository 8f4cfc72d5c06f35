/*
 * Searches the generated pages' item texts, ignoring letter case, and maps a hit back to a
 * rectangle on its page. find walks item by item from a starting page and wraps round to page 0.
 * It returns the page, item, offset and length of the first match. rect finds that offset in the
 * item's text layout and measures the horizontal span with the line's cursor positions.
 */
#include "ReportSearch.h"

#include "ReportDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace kit {

namespace {

QRectF span(const QTextLine &line, int from, int to)
{
    // The end is cut at the line's last character, so a hit running onto the next line is boxed
    // only to this line's end.
    const double x1 = line.cursorToX(from);
    const int end = std::min(to, line.textStart() + line.textLength());
    const double x2 = line.cursorToX(end);
    return QRectF(std::min(x1, x2), line.y(), std::abs(x2 - x1), line.height());
}

} // namespace

ReportHit ReportSearch::find(const ReportDocument &document, const QString &text,
                             const ReportHit &after, int fromPage)
{
    const int pages = document.pageCount();
    if (text.isEmpty() || pages == 0)
        return {};
    int page = after.isValid() ? after.page : std::clamp(fromPage, 0, pages - 1);
    int item = after.isValid() ? after.item : 0;
    // Continuing from start + 1 also finds overlapping matches: "aa" in "aaa" is found at 0, then
    // at 1.
    int from = after.isValid() ? after.start + 1 : 0;
    // Running pages + 1 times visits the starting page again after wrapping, this time from its
    // first item, so matches before `after` on that page are still found.
    for (int visited = 0; visited <= pages; ++visited) {
        const auto &items = document.pages[size_t(page)].items;
        // Only the first item searched starts at `from`; every later item starts at 0.
        for (; item < int(items.size()); ++item, from = 0) {
            const int at = int(pageItemText(items[size_t(item)]).indexOf(text, from,
                                                                    Qt::CaseInsensitive));
            if (at >= 0)
                return {page, item, at, int(text.size())};
        }
        page = (page + 1) % pages;
        item = 0;
        from = 0;
    }
    return {};
}

QRectF ReportSearch::rect(const ReportDocument &document, const ReportHit &hit)
{
    if (!hit.isValid() || hit.page >= document.pageCount())
        return {};
    const auto &items = document.pages[size_t(hit.page)].items;
    if (hit.item < 0 || hit.item >= int(items.size()))
        return {};
    const PageItem &item = items[size_t(hit.item)];
    if (const auto *t = std::get_if<PageText>(&item)) {
        // The hit's offset is relative to the item's own text, which starts at textStart in its
        // layout.
        const int pos = t->textStart() + hit.start;
        const QTextLine line = t->layout->lineForTextPosition(pos);
        return line.isValid() ? span(line, pos, pos + hit.length).translated(t->origin)
                              : t->bounds();
    }
    if (const auto *r = std::get_if<PageRichText>(&item)) {
        const int pos = r->textStart + hit.start;
        const QTextBlock block = r->document->findBlock(pos);
        const QTextLayout *layout = block.layout();
        if (!layout)
            return r->bounds();
        // The block's place in the document, taken as in the break computation, turns line
        // coordinates into document coordinates.
        const QPointF offset = r->document->documentLayout()->blockBoundingRect(block).topLeft()
                               - layout->boundingRect().topLeft();
        const int inBlock = pos - block.position();
        const QTextLine line = layout->lineForTextPosition(inBlock);
        if (!line.isValid())
            return r->bounds();
        return span(line, inBlock, inBlock + hit.length)
            .translated(offset + r->origin - QPointF(0, r->top));
    }
    return {};
}

} // namespace kit
