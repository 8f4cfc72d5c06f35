#pragma once

#include "RtfModel.h"

#include <vector>

namespace kit {

// Collects runs into paragraphs, paragraphs into table cells, cells into rows and rows into
// tables, in the order the reader meets them.
class RtfDocumentAssembler
{
public:
    static constexpr int maxCells = 64;
    // The reader clamps \cellx to 0..maxBoundary.
    static constexpr int maxBoundary = 316800;

    // Paragraphs past maxParagraphs are dropped and make the document damaged.
    explicit RtfDocumentAssembler(int maxParagraphs) : m_maxParagraphs(maxParagraphs) {}

    void appendText(const QString &text, RtfCharFormat format);
    void appendPicture(RtfPicture picture, RtfCharFormat format);
    void endParagraph(const RtfParagraphFormat &format, const RtfCharFormat &mark, bool inTable);
    void endCell(const RtfParagraphFormat &format, const RtfCharFormat &mark);
    void endRow(const std::vector<int> &boundaries);

    bool hasOpenParagraph() const { return !m_paragraph.runs.isEmpty(); }
    bool hasOpenCell() const { return !m_cellParagraphs.isEmpty(); }
    // Closes what is still open and hands over the document.
    RtfDocument finish(const RtfParagraphFormat &format, const RtfCharFormat &mark);
    bool damaged() const { return m_damaged; }
    // A paragraph past the cap came: nothing more will be kept.
    bool full() const { return m_full; }

private:
    void appendRun(RtfRun &&run);
    void closeTable();

    RtfDocument m_document;
    RtfParagraph m_paragraph;
    QList<RtfParagraph> m_cellParagraphs;
    RtfTableRow m_row;
    RtfTable m_table;
    std::vector<int> m_lastBoundaries;
    int m_maxParagraphs;
    int m_paragraphs = 0;
    bool m_damaged = false;
    bool m_full = false;
};

} // namespace kit
