#include "RtfDocumentAssembler.h"

#include <algorithm>

namespace kit {

namespace {

// Unpaired surrogates from \u would make the text invalid UTF-16.
void repairSurrogates(QString &text)
{
    QChar *chars = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (!chars[i].isSurrogate())
            continue;
        if (chars[i].isHighSurrogate() && i + 1 < n && chars[i + 1].isLowSurrogate())
            ++i;
        else
            chars[i] = QChar::ReplacementCharacter;
    }
}

} // namespace

void RtfDocumentAssembler::appendText(const QString &text, RtfCharFormat format)
{
    if (!m_paragraph.runs.isEmpty() && !m_paragraph.runs.last().picture
        && m_paragraph.runs.last().format == format) {
        m_paragraph.runs.last().text += text;
    } else {
        appendRun(RtfRun{std::move(format), text, std::nullopt});
    }
}

void RtfDocumentAssembler::appendPicture(RtfPicture picture, RtfCharFormat format)
{
    appendRun(RtfRun{std::move(format), QString(), std::move(picture)});
}

void RtfDocumentAssembler::appendRun(RtfRun &&run)
{
    // A first append would make room for two runs; most short paragraphs have one.
    if (m_paragraph.runs.isEmpty())
        m_paragraph.runs.reserve(1);
    m_paragraph.runs.append(std::move(run));
}

void RtfDocumentAssembler::endParagraph(const RtfParagraphFormat &format,
                                        const RtfCharFormat &mark, bool inTable)
{
    if (m_paragraphs >= m_maxParagraphs) {
        m_full = true;
        m_damaged = true;
        m_paragraph = RtfParagraph{};
        return;
    }
    ++m_paragraphs;
    m_paragraph.format = format;
    m_paragraph.markFormat = mark;
    for (RtfRun &run : m_paragraph.runs)
        repairSurrogates(run.text);
    if (inTable) {
        m_cellParagraphs.append(std::move(m_paragraph));
    } else {
        if (!m_cellParagraphs.isEmpty()) {
            // Table paragraphs whose cell never ended: they end it here, in reading order.
            if (m_row.cells.size() < maxCells)
                m_row.cells.append(RtfTableCell{0, std::move(m_cellParagraphs)});
            m_cellParagraphs.clear();
        }
        closeTable();
        m_document.blocks.append(std::move(m_paragraph));
    }
    m_paragraph = RtfParagraph{};
}

void RtfDocumentAssembler::endCell(const RtfParagraphFormat &format, const RtfCharFormat &mark)
{
    endParagraph(format, mark, true);
    if (m_full)
        return;     // no cell without its paragraph
    if (m_row.cells.size() >= maxCells) {
        m_damaged = true;
    } else {
        m_row.cells.append(RtfTableCell{0, std::move(m_cellParagraphs)});
    }
    m_cellParagraphs.clear();
}

void RtfDocumentAssembler::endRow(const std::vector<int> &boundaries)
{
    // Boundaries must grow from cell to cell. A missing one gives the cell an inch; one that
    // does not grow is pushed just past its neighbour. Reading the result again keeps it.
    int previous = 0;
    for (qsizetype i = 0; i < m_row.cells.size(); ++i) {
        const int given = size_t(i) < boundaries.size() ? boundaries[size_t(i)]
                                                        : std::min(previous + 1440, maxBoundary);
        const int boundary = std::max(given, previous + 1);
        m_row.cells[i].rightBoundary = boundary;
        previous = boundary;
    }
    m_lastBoundaries = boundaries;
    if (!m_row.cells.isEmpty())
        m_table.rows.append(std::move(m_row));
    m_row = RtfTableRow{};
}

void RtfDocumentAssembler::closeTable()
{
    if (!m_row.cells.isEmpty())
        endRow(m_lastBoundaries);
    if (m_table.rows.isEmpty())
        return;
    m_document.blocks.append(std::move(m_table));
    m_table = RtfTable{};
}

RtfDocument RtfDocumentAssembler::finish(const RtfParagraphFormat &format,
                                         const RtfCharFormat &mark)
{
    if (!m_paragraph.runs.isEmpty())
        endParagraph(format, mark, !m_cellParagraphs.isEmpty());
    if (!m_cellParagraphs.isEmpty()) {
        if (m_row.cells.size() < maxCells)
            m_row.cells.append(RtfTableCell{0, std::move(m_cellParagraphs)});
        m_cellParagraphs.clear();
    }
    closeTable();
    // Growth leaves up to half the list unused; a long text is worth the one copy.
    if (m_document.blocks.capacity() > 4096 + m_document.blocks.size() * 5 / 4)
        m_document.blocks.squeeze();
    return std::move(m_document);
}

} // namespace kit
