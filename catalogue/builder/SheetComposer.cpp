#include "SheetComposer.h"

#include "SheetDocument.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextTable>

namespace catalogue {

namespace {

// Never more rows than a page could hold; a guard against a layout that does not advance.
constexpr int kMostRows = 100;
const QChar kFieldSpace(0x00A0);

struct Field
{
    QString label;
    qreal end;  // where its writing line ends, as a fraction of the printable width
};

// A line of labelled blanks to write on, such as "Facility: ______   Week of: ______". The
// blanks are underlined non-breaking spaces, so that the PDF and the RTF copy both draw them.
MarkupBlock fieldLine(const QList<Field> &fields, const SheetDocument &sheet,
                      const QPagedPaintDevice *device)
{
    const QFontMetricsF plain(sheet.font(SheetDocument::kBodyPoints), device);
    const QFontMetricsF bold(sheet.font(SheetDocument::kBodyPoints, true), device);
    const qreal space = plain.horizontalAdvance(kFieldSpace);
    MarkupBlock line;
    qreal x = 0;
    for (const Field &field : fields) {
        if (x > 0) {
            line.runs << MarkupRun{QString(3, kFieldSpace), false, false, false};
            x += 3 * space;
        }
        const QString label = field.label + QStringLiteral(": ");
        line.runs << MarkupRun{label, true, false, false};
        x += bold.horizontalAdvance(label);
        const int blanks = qMax(8, int((field.end * sheet.width() - x) / space));
        line.runs << MarkupRun{QString(blanks, kFieldSpace), false, false, true};
        x += blanks * space;
    }
    return line;
}

qreal lineWidth(const MarkupLine &runs, const SheetDocument &sheet,
                const QPagedPaintDevice *device)
{
    qreal width = 0;
    for (const MarkupRun &run : runs) {
        QFont font = sheet.font(SheetDocument::kBodyPoints, run.bold);
        font.setItalic(run.italic);
        width += QFontMetricsF(font, device).horizontalAdvance(run.text);
    }
    return width;
}

int firstOf(const MarkupDocument &doc, MarkupBlock::Kind kind, int from = 0)
{
    for (int i = from; i < int(doc.blocks.size()); ++i) {
        if (doc.blocks.at(i).kind == kind)
            return i;
    }
    return -1;
}

} // namespace

QPageLayout SheetComposer::pageFor(const MarkupDocument &content, PrintedDocument::Layout layout)
{
    qsizetype widestTable = 0;
    for (const MarkupBlock &block : content.blocks) {
        for (const auto &row : block.rows)
            widestTable = qMax(widestTable, row.size());
    }
    const auto orientation = widestTable > kPortraitColumns ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait;
    if (layout == PrintedDocument::Layout::Guide)
        return QPageLayout(QPageSize(QPageSize::Letter), orientation, QMarginsF(18, 18, 18, 18),
                           QPageLayout::Millimeter);
    return QPageLayout(QPageSize(QPageSize::Letter), orientation, QMarginsF(0.5, 0.5, 0.5, 0.5),
                       QPageLayout::Inch);
}

PrintedDocument SheetComposer::compose(const MarkupDocument &source,
                                       PrintedDocument::Layout layout, QStringList *errors)
{
    PrintedDocument printed;
    printed.layout = layout;
    printed.page = pageFor(source, layout);
    printed.content = source;
    if (layout == PrintedDocument::Layout::Guide)
        return printed;
    // Rows are measured on the same kind of device, at the same resolution, as the PDF.
    QBuffer discard;
    discard.open(QIODevice::WriteOnly);
    QPdfWriter device(&discard);
    device.setResolution(SheetDocument::kResolution);
    device.setPageLayout(printed.page);
    addFieldLines(&printed, &device, errors);
    fillTables(&printed, &device);
    return printed;
}

void SheetComposer::addFieldLines(PrintedDocument *printed, QPagedPaintDevice *device,
                                  QStringList *errors)
{
    MarkupDocument &doc = printed->content;
    const int title = firstOf(doc, MarkupBlock::Kind::Heading);
    if (title != 0) {
        errors->append(QStringLiteral("a log or form begins with its \"# \" title"));
        return;
    }
    const SheetDocument sheet(MarkupDocument(), printed->page, device);
    const bool log = printed->layout == PrintedDocument::Layout::Log;
    const QList<Field> facility = log ? QList<Field>{{QStringLiteral("Facility"), 0.6},
                                                     {QStringLiteral("Week of"), 0.97}}
                                      : QList<Field>{{QStringLiteral("Facility"), 0.6}};
    doc.blocks.insert(title + 1, fieldLine(facility, sheet, device));
    if (!log)
        return;
    // Page 1 of a log is the sheet itself: the title, the facility line, one line of limits
    // and the record table; everything else goes on the following page.
    const int limits = title + 2;
    const int record = limits + 1;
    const int pageEnd = firstOf(doc, MarkupBlock::Kind::PageBreak);
    if (pageEnd != record + 1 || doc.blocks.at(limits).kind != MarkupBlock::Kind::Paragraph
        || doc.blocks.at(record).kind != MarkupBlock::Kind::Table
        || !doc.blocks.at(record).fill) {
        errors->append(QStringLiteral("page 1 of a log holds its title, one paragraph of limits "
                                      "and the record table ending in a \"...\" row, then "
                                      "\"---\""));
        return;
    }
    if (lineWidth(doc.blocks.at(limits).runs, sheet, device) > sheet.width())
        errors->append(QStringLiteral("the limits of a log fit on one line: \"%1\"")
                           .arg(doc.blocks.at(limits).plainText().left(60)));
    doc.blocks.insert(record + 1,
                      fieldLine({{QStringLiteral("Reviewed by (person in charge)"), 0.7},
                                 {QStringLiteral("Date"), 0.97}},
                                sheet, device));
}

void SheetComposer::fillTables(PrintedDocument *printed, QPagedPaintDevice *device)
{
    MarkupDocument &doc = printed->content;
    int tableIndex = -1;
    for (MarkupBlock &block : doc.blocks) {
        if (block.kind != MarkupBlock::Kind::Table)
            continue;
        ++tableIndex;
        if (!block.fill)
            continue;
        // Each filled table moves what follows it, so the next one is measured afresh.
        SheetDocument sheet(doc, printed->page, device);
        QTextTable *table = sheet.tables().at(tableIndex);
        const int page = sheet.firstPage(table);
        int added = 0;
        if (sheet.endPage(table) == page) {
            // One row shows the height of a row; the room left gives the count, which the
            // layout then confirms.
            const qreal before = sheet.endOf(table);
            sheet.appendWritingRows(table, 1);
            added = 1;
            const qreal row = sheet.endOf(table) - before;
            const qreal room = (page + 1) * sheet.pageHeight() - sheet.endOf(table);
            if (row > 0 && room > 0) {
                const int more = qMin(int(room / row), kMostRows);
                sheet.appendWritingRows(table, more);
                added += more;
            }
            while (added > 0 && sheet.endPage(table) != page) {
                sheet.removeLastRow(table);
                --added;
            }
            while (added < kMostRows) {
                sheet.appendWritingRows(table, 1);
                if (sheet.endPage(table) != page) {
                    sheet.removeLastRow(table);
                    break;
                }
                ++added;
            }
        }
        const qsizetype columns = block.rows.isEmpty() ? 1 : block.rows.first().size();
        for (int i = 0; i < added; ++i)
            block.rows << QList<MarkupLine>(columns);
        block.fill = false;
    }
}

} // namespace catalogue
