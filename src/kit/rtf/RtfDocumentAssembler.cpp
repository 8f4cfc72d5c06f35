#include "RtfDocumentAssembler.h"

#include "RtfTableGrid.h"

#include <algorithm>

namespace kit {

namespace {

// What the parts of the model take on the heap: the objects, and for each allocation the
// header of a Qt container and the allocator's own bookkeeping. Runs and paragraphs count
// twice: when their chunks move into its list, both hold them for a moment.
constexpr qsizetype allocation = 32;
constexpr qsizetype runCost = 2 * qsizetype(sizeof(RtfRun));
constexpr qsizetype bodyParagraphCost = 2 * qsizetype(sizeof(RtfBlock));
constexpr qsizetype cellParagraphCost = 2 * qsizetype(sizeof(RtfParagraph));
constexpr qsizetype cellCost = qsizetype(sizeof(RtfTableCell)) + 2 * allocation;
// Rows stay in a list that doubles: room for the list at three times its size while it grows.
constexpr qsizetype rowCost = 3 * qsizetype(sizeof(RtfTableRow)) + allocation;
constexpr qsizetype tableCost = 3 * qsizetype(sizeof(RtfNestedTable)) + allocation;

qsizetype textCost(qsizetype characters)
{
    return allocation + 2 * characters;
}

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

// A cell ends with a paragraph mark: a table inside it is followed by a paragraph, as the
// writer writes it.
void endWithParagraph(RtfTableCell &cell)
{
    if (!cell.tables.empty() && cell.tables.back().position >= cell.paragraphs.size())
        cell.paragraphs.append(RtfParagraph{});
}

// A cell merged into another: what it holds that is more than an empty paragraph (typed into
// a covered cell, rarely) goes on after the other's text.
void absorb(RtfTableCell &into, RtfTableCell &covered)
{
    auto nested = covered.tables.begin();
    for (qsizetype i = 0; i <= covered.paragraphs.size(); ++i) {
        for (; nested != covered.tables.end() && nested->position <= i; ++nested) {
            nested->position = into.paragraphs.size();
            into.tables.push_back(std::move(*nested));
        }
        if (i < covered.paragraphs.size() && !covered.paragraphs[i].runs.isEmpty())
            into.paragraphs.append(std::move(covered.paragraphs[i]));
    }
    covered.tables.clear();
    endWithParagraph(into);
}

// Puts a table read from a file in the form the writer writes: a table whose every cell has
// a thin line all round has a grid; a cell merged down a column holds the text of the cells it
// covers; a merge that covers nothing is none.
void finishTable(RtfTable &table)
{
    const RtfTableGrid grid(table);
    const auto forCovered = [&](auto f) {
        for (qsizetype r = 0; r < table.rows.size(); ++r) {
            for (qsizetype c = 0; c < table.rows[r].cells.size(); ++c) {
                const RtfTableGrid::Place &place = grid.places()[r][c];
                RtfTableCell &cell = table.rows[r].cells[c];
                if (place.covered) {
                    f(cell, table.rows[place.originRow].cells[place.originCell]);
                } else {
                    cell.verticalMerge = place.rowSpan > 1 ? RtfVerticalMerge::First
                                                           : RtfVerticalMerge::None;
                }
            }
        }
    };
    forCovered([](RtfTableCell &cell, RtfTableCell &origin) { absorb(origin, cell); });
    // The covered cells, all text gone up, keep what a QTextTable can give back of them.
    forCovered([](RtfTableCell &cell, const RtfTableCell &origin) {
        cell = coveredCell(origin, cell.rightBoundary);
    });
    const RtfCellBorders thin{10, 10, 10, 10};
    for (const RtfTableRow &row : table.rows) {
        for (const RtfTableCell &cell : row.cells) {
            if (!(cell.borders == thin))
                return;
        }
    }
    table.borders = true;
    for (RtfTableRow &row : table.rows) {
        for (RtfTableCell &cell : row.cells)
            cell.borders = RtfCellBorders{};
    }
}

} // namespace

void RtfDocumentAssembler::chargeAlways(qsizetype bytes)
{
    // Closing what is open costs a little beyond the budget, bounded by what is open.
    m_used += bytes;
}

bool RtfDocumentAssembler::charge(qsizetype bytes)
{
    if (m_full)
        return false;
    if (bytes > m_budget - m_used) {
        m_full = true;
        m_damaged = true;
        return false;
    }
    m_used += bytes;
    return true;
}

void RtfDocumentAssembler::appendText(const QString &text, const RtfCharFormat &format)
{
    if (!m_runs.isEmpty() && !m_runs.last().picture && m_runs.last().format == format) {
        // A string that grows keeps up to as much room again as it holds.
        if (charge(2 * textCost(text.size())))
            m_runs.last().text += text;
        return;
    }
    // A copy of its own size: the reader's buffer keeps its room for the next run.
    appendRun(RtfRun{format, QString(text.constData(), text.size()), std::nullopt},
              runCost + textCost(text.size()));
}

void RtfDocumentAssembler::appendPicture(RtfPicture picture, const RtfCharFormat &format)
{
    const qsizetype cost = runCost + allocation + picture.data.size();
    appendRun(RtfRun{format, QString(), std::move(picture)}, cost);
}

void RtfDocumentAssembler::appendRun(RtfRun &&run, qsizetype cost)
{
    if (charge(cost))
        m_runs.append(std::move(run));
}

RtfDocumentAssembler::Level &RtfDocumentAssembler::level(int depth)
{
    while (m_levels.size() < size_t(depth))
        m_levels.emplace_back();
    return m_levels[size_t(depth - 1)];
}

RtfParagraph RtfDocumentAssembler::takeParagraph(const RtfParagraphFormat &format,
                                                 const RtfCharFormat &mark)
{
    RtfParagraph paragraph;
    paragraph.format = format;
    paragraph.markFormat = mark;
    paragraph.runs = m_runs.take();
    for (RtfRun &run : paragraph.runs)
        repairSurrogates(run.text);
    return paragraph;
}

void RtfDocumentAssembler::endParagraph(const RtfParagraphFormat &format,
                                        const RtfCharFormat &mark, int depth)
{
    const qsizetype runs = m_runs.isEmpty() ? 0 : allocation;
    const qsizetype stops = format.tabStops.size();
    const qsizetype tabs = stops == 0 ? 0 : allocation + stops * qsizetype(sizeof(RtfTabStop));
    if (!charge((depth == 0 ? bodyParagraphCost : cellParagraphCost) + runs + tabs)) {
        m_runs.clear();
        return;
    }
    addParagraph(format, mark, depth);
}

void RtfDocumentAssembler::addParagraph(const RtfParagraphFormat &format,
                                        const RtfCharFormat &mark, int depth)
{
    closeTo(depth);
    if (depth == 0)
        m_blocks.append(takeParagraph(format, mark));
    else
        level(depth).paragraphs.append(takeParagraph(format, mark));
}

void RtfDocumentAssembler::endCell(const RtfParagraphFormat &format, const RtfCharFormat &mark,
                                   int depth)
{
    depth = std::max(depth, 1);
    closeTo(depth);
    if (level(depth).row.cells.size() >= RtfRowDefinitions::maxCells) {
        // More cells than a row may have: the rest of the row is lost.
        m_damaged = true;
        m_runs.clear();
        Level &l = level(depth);
        l.paragraphs.clear();
        l.tables.clear();
        return;
    }
    endParagraph(format, mark, depth);
    if (m_full)
        return;     // no cell without its paragraph
    closeCell(level(depth));
}

void RtfDocumentAssembler::closeCell(Level &l)
{
    if (l.row.cells.size() >= RtfRowDefinitions::maxCells) {
        m_damaged = true;
        l.paragraphs.clear();
        l.tables.clear();
        return;
    }
    chargeAlways(cellCost);
    RtfTableCell cell;
    cell.paragraphs = l.paragraphs.take();
    cell.tables = std::move(l.tables);
    l.tables.clear();
    endWithParagraph(cell);
    l.row.cells.append(std::move(cell));
}

bool RtfDocumentAssembler::hasOpenCell(int depth) const
{
    depth = std::max(depth, 1);
    if (hasOpenParagraph() || m_levels.size() > size_t(depth))
        return true;
    if (m_levels.size() < size_t(depth))
        return false;
    const Level &l = m_levels[size_t(depth - 1)];
    return !l.paragraphs.isEmpty() || !l.tables.empty();
}

void RtfDocumentAssembler::endRow(const RtfRowDefinition &definition, int depth)
{
    depth = std::max(depth, 1);
    closeTo(depth);
    closeRow(level(depth), definition);
}

void RtfDocumentAssembler::closeRow(Level &l, const RtfRowDefinition &definition)
{
    l.lastDefinition = definition;
    if (l.row.cells.isEmpty())
        return;
    chargeAlways(rowCost);
    if (l.table.rows.isEmpty()) {
        // Tables read from a file draw the borders their cells give, and no others.
        l.table.borders = false;
        l.table.left = definition.left;
    }
    // Boundaries must grow from cell to cell. A missing one gives the cell an inch; one that
    // does not grow is pushed just past its neighbour, though not past the largest boundary
    // read. Reading the result again keeps it.
    constexpr int maxBoundary = RtfRowDefinitions::maxBoundary;
    int previous = l.table.left;
    QList<RtfTableCell> cells;
    cells.reserve(l.row.cells.size());
    for (qsizetype i = 0; i < l.row.cells.size(); ++i) {
        RtfTableCell &cell = l.row.cells[i];
        const RtfCellDefinition *cellDefinition =
            size_t(i) < definition.cells.size() ? &definition.cells[size_t(i)] : nullptr;
        const int given = cellDefinition ? cellDefinition->boundary
                                         : std::min(previous + 1440, maxBoundary);
        const int boundary = std::min(std::max(given, previous + 1), maxBoundary);
        previous = boundary;
        if (cellDefinition && cellDefinition->mergedIntoLeft && !cells.isEmpty()) {
            // Merged across: one cell to the right edge of the last.
            cells.last().rightBoundary = boundary;
            absorb(cells.last(), cell);
            continue;
        }
        cell.rightBoundary = boundary;
        if (cellDefinition) {
            cell.verticalMerge = cellDefinition->verticalMerge;
            cell.borders = cellDefinition->borders;
        }
        cells.append(std::move(cell));
    }
    // Empty cells past the row's definition are none (LibreOffice ends a row that holds a
    // table with one \cell too many).
    while (!definition.cells.empty() && size_t(cells.size()) > definition.cells.size()
           && cells.last().tables.empty()
           && std::all_of(cells.last().paragraphs.begin(), cells.last().paragraphs.end(),
                          [](const RtfParagraph &p) { return p.runs.isEmpty(); })) {
        cells.removeLast();
    }
    l.row.cells = std::move(cells);
    l.table.rows.append(std::move(l.row));
    l.row = RtfTableRow{};
}

void RtfDocumentAssembler::closeTo(int depth)
{
    while (m_levels.size() > size_t(depth)) {
        Level &l = m_levels.back();
        // Table paragraphs whose cell or row never ended: they end it here, in reading order.
        if (!l.paragraphs.isEmpty() || !l.tables.empty())
            closeCell(l);
        if (!l.row.cells.isEmpty())
            closeRow(l, l.lastDefinition);
        RtfTable table = std::move(l.table);
        m_levels.pop_back();
        if (table.rows.isEmpty())
            continue;
        finishTable(table);
        if (m_levels.empty()) {
            m_blocks.append(std::move(table));
        } else {
            chargeAlways(tableCost);
            Level &outer = m_levels.back();
            outer.tables.push_back(RtfNestedTable{qsizetype(outer.paragraphs.size()),
                                                  std::move(table)});
        }
    }
}

RtfDocument RtfDocumentAssembler::finish(const RtfParagraphFormat &format,
                                         const RtfCharFormat &mark)
{
    if (!m_runs.isEmpty()) {
        // Text after the last paragraph mark, or before the mark that did not fit: a paragraph
        // of its own, in the innermost cell still open, if any.
        int depth = int(m_levels.size());
        while (depth > 0 && m_levels[size_t(depth - 1)].paragraphs.isEmpty()
               && m_levels[size_t(depth - 1)].tables.empty()) {
            --depth;
        }
        chargeAlways(depth == 0 ? bodyParagraphCost : cellParagraphCost);
        addParagraph(format, mark, depth);
    }
    m_runs.clear();
    closeTo(0);
    RtfDocument document;
    document.blocks = m_blocks.take(true);
    return document;
}

} // namespace kit
