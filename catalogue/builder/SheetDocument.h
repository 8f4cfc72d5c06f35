#pragma once

#include "MarkupDocument.h"

#include <QPageLayout>
#include <QTextDocument>

#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextCharFormat;
class QTextCursor;
class QTextTable;

namespace catalogue {

// A log or form laid out on the pages of a paint device: 10-point text across the whole
// printable width, tables with a shaded header row, column widths as the markup gives them,
// rows with an empty cell tall enough to write in by hand, and page breaks where the markup
// has them. The same layout serves to measure how many rows fit and to draw the PDF pages.
class SheetDocument
{
public:
    // Dots per inch of the PDF and of the layout that measures its rows.
    static constexpr int kResolution = 300;
    static constexpr qreal kBodyPoints = 10.0;
    static constexpr qreal kTitlePoints = 14.0;
    static constexpr qreal kSubHeadingPoints = 11.5;
    // A writing row: 5/16 inch, the line spacing of wide-ruled paper.
    static constexpr qreal kWritingRowPoints = 22.5;

    SheetDocument(const MarkupDocument &content, const QPageLayout &page,
                  QPagedPaintDevice *device);
    ~SheetDocument();

    QTextDocument *document() const { return m_document.get(); }
    // The tables in the order of the content's table blocks.
    QList<QTextTable *> tables() const { return m_tables; }
    int pageCount() const;
    // The page on which the table starts; where the table and the line that stays with it
    // end, and the page of that end.
    int firstPage(const QTextTable *table) const;
    qreal endOf(const QTextTable *table) const;
    int endPage(const QTextTable *table) const;
    qreal pageHeight() const { return m_pageHeight; }
    // The width of the printable area in device pixels.
    qreal width() const;
    QFont font(qreal points, bool bold = false) const;

    // Adds empty writing rows at the end of the table.
    void appendWritingRows(QTextTable *table, int count);
    void removeLastRow(QTextTable *table);

    // Inserts a line of markup in the base format with each run's bold, italic and underline.
    static void insertRuns(QTextCursor &cursor, const MarkupLine &runs,
                           const QTextCharFormat &base);

    // Draws every page, starting a new page of the device between them.
    void draw(QPainter *painter, QPagedPaintDevice *device) const;

private:
    void build(const MarkupDocument &content);
    QTextTable *insertTable(QTextCursor &cursor, const MarkupBlock &block, bool pageBreak);
    void formatWritingCell(QTextTable *table, int row, int column);
    int pageOf(qreal y) const;

    std::unique_ptr<QTextDocument> m_document;
    QList<QTextTable *> m_tables;
    qreal m_pixelsPerPoint = 1.0;     // in the units of format lengths
    qreal m_pageHeight = 0.0;
};

} // namespace catalogue
