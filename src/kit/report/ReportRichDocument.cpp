/*
 * Lays out memo content, either RTF or plain UTF-8 text, in a QTextDocument of the given width,
 * and records each laid-out line's vertical extent and character range. From those lines it
 * derives ascending break places where no line is cut, ending with the document height.
 * breakAtOrAbove and breakBelow search these places to split the text across pages, and textRange
 * maps a vertical slice back to document positions.
 */
#include "ReportRichDocument.h"

#include "ReportTextLayout.h"
#include "ReportUnits.h"

#include <kit/rtf/RtfTextDocument.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>

namespace kit {

namespace {

// Tolerance in layout units, so that rounding neither creates nor misses a break.
constexpr double epsilon = 0.01;

bool isRtf(const QByteArray &content)
{
    // Leading whitespace is ignored; only content opening with the RTF header is parsed as RTF.
    return content.trimmed().startsWith("{\\rtf");
}

} // namespace

ReportRichDocument::ReportRichDocument(const QByteArray &content, double width,
                                       double innerLeftMargin)
    : m_document(std::make_shared<QTextDocument>())
{
    QTextDocument *doc = m_document.get();
    // Laying out for reportLayoutDevice with design metrics ties line positions to that device
    // rather than to the screen.
    doc->documentLayout()->setPaintDevice(reportLayoutDevice());
    doc->setUseDesignMetrics(true);
    doc->setDefaultFont(reportFont(QFont(QStringLiteral("Arial"), 10)));
    if (isRtf(content))
        rtfToDocument(content, doc);
    else
        doc->setPlainText(QString::fromUtf8(content));
    // All root-frame margins are zeroed except the left one, so the first line starts at 0 and
    // every line is indented by innerLeftMargin.
    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    frame.setMargin(0);
    frame.setLeftMargin(innerLeftMargin);
    doc->rootFrame()->setFrameFormat(frame);
    doc->setTextWidth(width);
    // A first height; collectLines raises it if any line reaches lower.
    m_height = doc->documentLayout()->documentSize().height();
    collectLines();
}

bool ReportRichDocument::isEmpty() const
{
    return m_document->isEmpty();
}

void ReportRichDocument::collectLines()
{
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *tl = block.layout();
        if (!tl || tl->lineCount() == 0)
            continue;
        // The block's place in the document, frames and table cells included.
        const QPointF offset = layout->blockBoundingRect(block).topLeft()
                               - tl->boundingRect().topLeft();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            m_lines.push_back({offset.y() + line.y(), offset.y() + line.y() + line.height(),
                               block.position() + line.textStart(),
                               block.position() + line.textStart() + line.textLength()});
        }
    }
    // Stable, so lines with equal tops keep their document order.
    std::stable_sort(m_lines.begin(), m_lines.end(),
                     [](const Line &a, const Line &b) { return a.top < b.top; });
    // A place is a break when no line spans it: lines side by side in a table row move
    // together.
    double reach = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const double candidate = m_lines[i].top;
        if (i > 0 && candidate >= reach - epsilon && candidate > m_breaks.back() + epsilon)
            m_breaks.push_back(candidate);
        // The first break is always 0, pushed on the first line.
        if (m_breaks.empty())
            m_breaks.push_back(0);
        reach = std::max(reach, m_lines[i].bottom);
    }
    if (m_breaks.empty())
        m_breaks.push_back(0);
    m_height = std::max(m_height, reach);
    // The last break is the height, so breakBelow always has somewhere to end.
    if (m_breaks.back() < m_height - epsilon)
        m_breaks.push_back(m_height);
}

double ReportRichDocument::breakAtOrAbove(double top, double limit) const
{
    // upper_bound finds the first break past limit, and the one before it is the lowest at or
    // above limit. With breaks {0,12,20} and top 0, a limit of 15 gives 12, while a limit of 10
    // gives 0, which is not below top, so the result is top.
    auto it = std::upper_bound(m_breaks.begin(), m_breaks.end(), limit + epsilon);
    if (it == m_breaks.begin())
        return top;
    const double found = *std::prev(it);
    return found > top + epsilon ? found : top;
}

double ReportRichDocument::breakBelow(double top) const
{
    auto it = std::upper_bound(m_breaks.begin(), m_breaks.end(), top + epsilon);
    // With breaks {0,12,20}, a top of 12 gives 20; a top at or beyond the last break gives the
    // height.
    return it == m_breaks.end() ? m_height : *it;
}

void ReportRichDocument::textRange(double top, double bottom, int *start, int *end) const
{
    *start = -1;
    *end = -1;
    for (const Line &line : m_lines) {
        // Only lines lying wholly inside the slice count; when none does, the range is 0 to 0.
        if (line.top < top - epsilon || line.bottom > bottom + epsilon)
            continue;
        *start = *start < 0 ? line.start : std::min(*start, line.start);
        *end = std::max(*end, line.end);
    }
    if (*start < 0)
        *start = *end = 0;
}

} // namespace kit
