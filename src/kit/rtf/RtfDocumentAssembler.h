#pragma once

#include "RtfChunkedList.h"
#include "RtfModel.h"
#include "RtfRowDefinition.h"

#include <vector>

namespace kit {

// Collects runs into paragraphs, paragraphs into table cells, cells into rows and rows into
// tables, tables inside cells into the cells, in the order the reader meets them. Counts the
// memory the model takes as it grows; past the budget nothing more is kept.
//
// What grows without bound (the body's blocks, a paragraph's runs, a cell's paragraphs) grows
// in chunks and moves into lists of the exact size when complete (see RtfChunkedList).
class RtfDocumentAssembler
{
public:
    explicit RtfDocumentAssembler(qsizetype memoryBudget) : m_budget(memoryBudget) {}

    void appendText(const QString &text, const RtfCharFormat &format);
    void appendPicture(RtfPicture picture, const RtfCharFormat &format);
    // Depth 0 is the body, 1 a table, 2 and more tables inside table cells.
    void endParagraph(const RtfParagraphFormat &format, const RtfCharFormat &mark, int depth);
    void endCell(const RtfParagraphFormat &format, const RtfCharFormat &mark, int depth);
    // Ends a row whose last cell has ended (see hasOpenCell()).
    void endRow(const RtfRowDefinition &definition, int depth);

    bool hasOpenParagraph() const { return !m_runs.isEmpty(); }
    // Text or tables have come since the last cell at this depth ended.
    bool hasOpenCell(int depth) const;
    // Closes what is still open and hands over the document.
    RtfDocument finish(const RtfParagraphFormat &format, const RtfCharFormat &mark);
    bool damaged() const { return m_damaged; }
    // The budget ran out: nothing more will be kept.
    bool full() const { return m_full; }
    // Counts memory taken outside the model's blocks (tables of fonts, lists, links); false
    // when it does not fit the budget.
    bool charge(qsizetype bytes);
    qsizetype used() const { return m_used; }

private:
    struct Level
    {
        RtfTable table;
        RtfTableRow row;
        RtfChunkedList<RtfParagraph, 16> paragraphs;    // of the open cell
        std::vector<RtfNestedTable> tables;         // of the open cell
        RtfRowDefinition lastDefinition;
    };

    void chargeAlways(qsizetype bytes);
    void appendRun(RtfRun &&run, qsizetype cost);
    void addParagraph(const RtfParagraphFormat &format, const RtfCharFormat &mark, int depth);
    RtfParagraph takeParagraph(const RtfParagraphFormat &format, const RtfCharFormat &mark);
    void closeTo(int depth);
    void closeCell(Level &level);
    void closeRow(Level &level, const RtfRowDefinition &definition);
    Level &level(int depth);

    RtfChunkedList<RtfBlock, 32> m_blocks;
    RtfChunkedList<RtfRun, 16> m_runs;              // of the open paragraph
    std::vector<Level> m_levels;                    // [0] is depth 1
    qsizetype m_budget;
    qsizetype m_used = 0;
    bool m_damaged = false;
    bool m_full = false;
};

} // namespace kit
