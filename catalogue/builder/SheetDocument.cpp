#include "SheetDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>

#include <cmath>

namespace catalogue {

namespace {

constexpr qreal kBorderPoints = 0.75;
constexpr qreal kCellPaddingPoints = 3.0;
constexpr qreal kParagraphGapPoints = 4.0;
const QColor kHeaderShade(0xE4, 0xE4, 0xE4);

// The layout scales the lengths of text formats (borders, paddings, margins, fixed line
// heights) from the logical resolution of the screen to that of its paint device, while fonts
// in points go straight to the device. Lengths are therefore given in the screen's units.
qreal formatUnitsPerPoint()
{
    int dpi = 100;
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        dpi = 96;
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        dpi = qRound(screen->logicalDotsPerInchY());
    return dpi / 72.0;
}

} // namespace

void SheetDocument::insertRuns(QTextCursor &cursor, const MarkupLine &runs,
                               const QTextCharFormat &base)
{
    for (const MarkupRun &run : runs) {
        QTextCharFormat format = base;
        if (run.bold)
            format.setFontWeight(QFont::Bold);
        if (run.italic)
            format.setFontItalic(true);
        if (run.underline)
            format.setFontUnderline(true);
        cursor.insertText(run.text, format);
    }
}

SheetDocument::SheetDocument(const MarkupDocument &content, const QPageLayout &page,
                             QPagedPaintDevice *device)
    : m_document(std::make_unique<QTextDocument>())
{
    const int dpi = device->logicalDpiY();
    m_pixelsPerPoint = formatUnitsPerPoint();
    const QRect printable = page.paintRectPixels(dpi);
    m_pageHeight = printable.height();
    m_document->documentLayout()->setPaintDevice(device);
    m_document->setDocumentMargin(0);
    m_document->setIndentWidth(14 * m_pixelsPerPoint);
    m_document->setDefaultFont(font(kBodyPoints));
    m_document->setPageSize(QSizeF(printable.width(), printable.height()));
    build(content);
}

SheetDocument::~SheetDocument() = default;

QFont SheetDocument::font(qreal points, bool bold) const
{
    QFont result(QStringLiteral("Liberation Sans"));
    result.setStyleHint(QFont::SansSerif);
    result.setPointSizeF(points);
    result.setBold(bold);
    return result;
}

qreal SheetDocument::width() const
{
    return m_document->pageSize().width();
}

int SheetDocument::pageOf(qreal y) const
{
    return int(std::floor(y / m_pageHeight));
}

int SheetDocument::pageCount() const
{
    return m_document->pageCount();
}

int SheetDocument::firstPage(const QTextTable *table) const
{
    const QRectF rect = m_document->documentLayout()->frameBoundingRect(
        const_cast<QTextTable *>(table));
    return pageOf(rect.top() + 1);
}

qreal SheetDocument::endOf(const QTextTable *table) const
{
    // What directly follows a table stays with it (the "Reviewed by" line), unless it opens
    // the next page.
    const QTextBlock after = m_document->findBlock(table->lastPosition() + 1);
    const bool follows = after.isValid()
                         && !(after.blockFormat().pageBreakPolicy()
                              & QTextFormat::PageBreak_AlwaysBefore);
    const QRectF rect = follows ? m_document->documentLayout()->blockBoundingRect(after)
                                : m_document->documentLayout()->frameBoundingRect(
                                      const_cast<QTextTable *>(table));
    return rect.bottom();
}

int SheetDocument::endPage(const QTextTable *table) const
{
    return pageOf(endOf(table) - 1);
}

void SheetDocument::formatWritingCell(QTextTable *table, int row, int column)
{
    QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
    if (cell.block().length() > 1)
        return;
    // Only an empty cell holds the row open: text cells keep their own line height.
    const qreal line = (kWritingRowPoints - 2 * kCellPaddingPoints - kBorderPoints)
                       * m_pixelsPerPoint;
    QTextBlockFormat format = cell.blockFormat();
    format.setLineHeight(line, QTextBlockFormat::FixedHeight);
    cell.setBlockFormat(format);
}

void SheetDocument::appendWritingRows(QTextTable *table, int count)
{
    if (count <= 0)
        return;
    // One edit block: the layout runs once, not once for every cell.
    QTextCursor edit(m_document.get());
    edit.beginEditBlock();
    table->appendRows(count);
    for (int row = table->rows() - count; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column)
            formatWritingCell(table, row, column);
    }
    edit.endEditBlock();
}

void SheetDocument::removeLastRow(QTextTable *table)
{
    table->removeRows(table->rows() - 1, 1);
}

QTextTable *SheetDocument::insertTable(QTextCursor &cursor, const MarkupBlock &block,
                                       bool pageBreak)
{
    int columns = 1;
    for (const auto &row : block.rows)
        columns = qMax(columns, int(row.size()));
    QTextTableFormat format;
    format.setBorder(kBorderPoints * m_pixelsPerPoint);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(kCellPaddingPoints * m_pixelsPerPoint);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setHeaderRowCount(1);
    format.setBottomMargin(kParagraphGapPoints * m_pixelsPerPoint);
    if (block.columnWeights.size() == columns) {
        qreal total = 0;
        for (int weight : block.columnWeights)
            total += weight;
        QList<QTextLength> widths;
        for (int weight : block.columnWeights)
            widths << QTextLength(QTextLength::PercentageLength, 100.0 * weight / total);
        format.setColumnWidthConstraints(widths);
    }
    if (pageBreak)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    const int rows = qMax(int(block.rows.size()), 1);
    QTextTable *table = cursor.insertTable(rows, columns, format);
    QTextCharFormat body;
    body.setFont(font(kBodyPoints));
    QTextCharFormat header = body;
    header.setFontWeight(QFont::Bold);
    for (int r = 0; r < int(block.rows.size()); ++r) {
        const auto &row = block.rows.at(r);
        for (int c = 0; c < columns; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            if (r == 0) {
                QTextCharFormat shade = cell.format();
                shade.setBackground(kHeaderShade);
                cell.setFormat(shade);
            }
            QTextCursor cellCursor = cell.firstCursorPosition();
            insertRuns(cellCursor, row.value(c), r == 0 ? header : body);
        }
        if (r > 0 && MarkupBlock::isWritingRow(row)) {
            for (int c = 0; c < columns; ++c)
                formatWritingCell(table, r, c);
        }
    }
    return table;
}

void SheetDocument::build(const MarkupDocument &content)
{
    QTextCursor edit(m_document.get());
    edit.beginEditBlock();
    QTextCursor cursor(m_document.get());
    QTextBlockFormat paragraph;
    paragraph.setBottomMargin(kParagraphGapPoints * m_pixelsPerPoint);
    QTextCharFormat body;
    body.setFont(font(kBodyPoints));

    bool emptyBlock = true;     // the cursor's block is empty and takes the next paragraph
    bool pageBreak = false;
    QTextList *list = nullptr;
    for (const MarkupBlock &block : content.blocks) {
        if (block.kind != MarkupBlock::Kind::Bullet)
            list = nullptr;
        if (block.kind == MarkupBlock::Kind::PageBreak) {
            pageBreak = true;
            continue;
        }
        if (block.kind == MarkupBlock::Kind::Table) {
            if (!emptyBlock)
                cursor.insertBlock(paragraph, body);
            m_tables << insertTable(cursor, block, pageBreak);
            cursor = m_tables.last()->lastCursorPosition();
            cursor.movePosition(QTextCursor::NextBlock);
            emptyBlock = true;
            pageBreak = false;
            continue;
        }
        if (!emptyBlock)
            cursor.insertBlock();
        emptyBlock = false;
        QTextBlockFormat format = paragraph;
        QTextCharFormat text = body;
        if (block.kind == MarkupBlock::Kind::Heading
            || block.kind == MarkupBlock::Kind::SubHeading) {
            const bool title = block.kind == MarkupBlock::Kind::Heading;
            text.setFont(font(title ? kTitlePoints : kSubHeadingPoints, true));
            format.setTopMargin((title ? 0 : kParagraphGapPoints) * m_pixelsPerPoint);
        }
        if (pageBreak)
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        pageBreak = false;
        cursor.setBlockFormat(format);
        cursor.setBlockCharFormat(text);
        if (block.kind == MarkupBlock::Kind::Bullet) {
            if (list) {
                list->add(cursor.block());
            } else {
                QTextListFormat listFormat;
                listFormat.setStyle(QTextListFormat::ListDisc);
                listFormat.setIndent(1);
                list = cursor.createList(listFormat);
            }
        }
        insertRuns(cursor, block.runs, text);
    }
    if (emptyBlock) {
        // The block that follows a closing table takes no room, so a table that fills its
        // page does not push an empty line onto a page of its own.
        QTextBlockFormat tail;
        tail.setLineHeight(1, QTextBlockFormat::FixedHeight);
        cursor.setBlockFormat(tail);
        QTextCharFormat tiny;
        tiny.setFontPointSize(1);
        cursor.setBlockCharFormat(tiny);
    }
    edit.endEditBlock();
}

void SheetDocument::draw(QPainter *painter, QPagedPaintDevice *device) const
{
    const int pages = pageCount();
    const qreal pageWidth = width();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device->newPage();
        painter->save();
        painter->translate(0, -page * m_pageHeight);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * m_pageHeight, pageWidth, m_pageHeight);
        painter->setClipRect(context.clip);
        m_document->documentLayout()->draw(painter, context);
        painter->restore();
    }
}

} // namespace catalogue
