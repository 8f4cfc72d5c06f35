#include "MarkupRtf.h"

#include "MarkupParser.h"
#include "SheetDocument.h"

#include "kit/rtf/RtfWriter.h"

namespace catalogue {

namespace {

constexpr int kBulletIndent = 360;
constexpr int kTwipsPerPoint = 20;
constexpr int kSheetGap = 80;       // 4 pt, the paragraph gap of the PDF sheets

kit::RtfCharFormat charFormat(const QString &font, int halfPoints)
{
    kit::RtfCharFormat format;
    format.font = font;
    format.halfPoints = halfPoints;
    return format;
}

kit::RtfParagraph paragraph(const MarkupLine &line, const kit::RtfCharFormat &base,
                            int spaceAfter)
{
    kit::RtfParagraph result;
    result.markFormat = base;
    result.format.spaceAfter = spaceAfter;
    for (const MarkupRun &run : line) {
        kit::RtfCharFormat format = base;
        format.bold = base.bold || run.bold;
        format.italic = run.italic;
        format.underline = run.underline;
        result.runs.append(kit::RtfRun{format, run.text, std::nullopt});
    }
    return result;
}

kit::RtfTable table(const MarkupBlock &block, const MarkupStyle &style)
{
    kit::RtfTable result;
    qsizetype columns = 1;
    for (const auto &row : block.rows)
        columns = qMax(columns, row.size());
    QList<int> weights = block.columnWeights;
    if (weights.size() != columns)
        weights = QList<int>(columns, 1);
    int total = 0;
    for (int weight : weights)
        total += weight;
    for (qsizetype r = 0; r < block.rows.size(); ++r) {
        kit::RtfCharFormat format = charFormat(style.tableFont, style.tableHalfPoints);
        format.bold = r == 0;
        kit::RtfTableRow row;
        const bool writing = r > 0 && style.writingRowTwips > 0
                             && MarkupBlock::isWritingRow(block.rows.at(r));
        int edge = 0;
        for (qsizetype c = 0; c < columns; ++c) {
            kit::RtfTableCell cell;
            edge += weights.at(c);
            cell.rightBoundary = int(qint64(style.tableWidth) * edge / total);
            kit::RtfParagraph text = paragraph(block.rows.at(r).value(c), format, 0);
            if (writing && text.runs.isEmpty())
                text.format.lineSpacing = -style.writingRowTwips; // an exact height
            cell.paragraphs.append(text);
            row.cells.append(cell);
        }
        result.rows.append(row);
    }
    return result;
}

} // namespace

MarkupStyle MarkupStyle::glossary()
{
    MarkupStyle style;
    style.bodyFont = QStringLiteral("Times New Roman");
    style.bodyHalfPoints = 24;
    style.headingHalfPoints = 32;
    style.subHeadingHalfPoints = 26;
    style.headingColor = kit::RtfColor{0, 0, 128};
    // Narrower than a page, so that the tables fit the screen's glossary page.
    style.tableWidth = 8640;
    return style;
}

kit::RtfDocument MarkupRtf::toDocument(const MarkupDocument &doc, const MarkupStyle &style)
{
    const kit::RtfCharFormat body = charFormat(style.bodyFont, style.bodyHalfPoints);
    kit::RtfDocument result;
    int listId = 0;
    bool inList = false;
    bool pageBreak = false;
    for (const MarkupBlock &block : doc.blocks) {
        if (block.kind == MarkupBlock::Kind::PageBreak) {
            pageBreak = true;
            continue;
        }
        if (pageBreak && block.kind == MarkupBlock::Kind::Table) {
            // A table row cannot break the page itself: an empty paragraph does it.
            kit::RtfParagraph breaker = paragraph({}, body, 0);
            breaker.format.pageBreakBefore = true;
            result.blocks.append(breaker);
            pageBreak = false;
        }
        const qsizetype before = result.blocks.size();
        const bool bullet = block.kind == MarkupBlock::Kind::Bullet;
        if (bullet && !inList)
            ++listId;
        inList = bullet;
        switch (block.kind) {
        case MarkupBlock::Kind::Paragraph:
            result.blocks.append(paragraph(block.runs, body, style.paragraphGap));
            break;
        case MarkupBlock::Kind::Heading:
        case MarkupBlock::Kind::SubHeading: {
            kit::RtfCharFormat format = charFormat(style.headingFont,
                                                   block.kind == MarkupBlock::Kind::Heading
                                                       ? style.headingHalfPoints
                                                       : style.subHeadingHalfPoints);
            format.bold = true;
            format.color = style.headingColor;
            kit::RtfParagraph heading = paragraph(block.runs, format, style.paragraphGap);
            heading.format.spaceBefore = style.paragraphGap;
            result.blocks.append(heading);
            break;
        }
        case MarkupBlock::Kind::Bullet: {
            kit::RtfParagraph item = paragraph(block.runs, body, style.paragraphGap / 2);
            item.format.leftIndent = kBulletIndent;
            item.format.firstLineIndent = -kBulletIndent;
            item.format.listStyle = kit::RtfListStyle::Bullet;
            item.format.listId = listId;
            result.blocks.append(item);
            break;
        }
        case MarkupBlock::Kind::Table:
            result.blocks.append(table(block, style));
            break;
        case MarkupBlock::Kind::PageBreak:
            break;
        }
        if (pageBreak && result.blocks.size() > before) {
            if (auto *first = std::get_if<kit::RtfParagraph>(&result.blocks[before]))
                first->format.pageBreakBefore = true;
            pageBreak = false;
        }
    }
    return result;
}

QByteArray MarkupRtf::toRtf(const MarkupDocument &doc, const MarkupStyle &style)
{
    return kit::RtfWriter::write(toDocument(doc, style));
}

kit::RtfDocument MarkupRtf::toDocument(const PrintedDocument &printed)
{
    MarkupStyle style;
    QMarginsF margins = printed.page.margins(QPageLayout::Point);
    if (printed.layout == PrintedDocument::Layout::Guide) {
        // The PDF of a guide is QTextDocument's print-out: 11-point text inside 2 cm that it
        // adds to the page margins.
        style.bodyHalfPoints = style.tableHalfPoints = 22;
        style.headingHalfPoints = 32;
        style.subHeadingHalfPoints = 26;
        const qreal frame = 20 / 25.4 * 72;
        margins += QMarginsF(frame, frame, frame, frame);
        style.tableWidth = qRound((printed.page.fullRect(QPageLayout::Point).width()
                                   - margins.left() - margins.right()) * kTwipsPerPoint);
    } else {
        style.tableWidth = int(printed.page.paintRect(QPageLayout::Inch).width() * 1440);
        style.paragraphGap = kSheetGap;
        // The writer pads a cell only at its sides, so the text line takes nearly the whole
        // row: a point less than in the PDF leaves a word processor room for its own borders
        // and rounding, and the review line stays on the page.
        style.writingRowTwips = int((SheetDocument::kWritingRowPoints - 1) * kTwipsPerPoint);
    }
    kit::RtfDocument result = toDocument(printed.content, style);
    // The page of the PDF: paper, orientation and margins.
    const QRectF paper = printed.page.fullRect(QPageLayout::Point);
    kit::RtfPageSetup page;
    page.width = qRound(paper.width() * kTwipsPerPoint);
    page.height = qRound(paper.height() * kTwipsPerPoint);
    page.marginLeft = qRound(margins.left() * kTwipsPerPoint);
    page.marginRight = qRound(margins.right() * kTwipsPerPoint);
    page.marginTop = qRound(margins.top() * kTwipsPerPoint);
    page.marginBottom = qRound(margins.bottom() * kTwipsPerPoint);
    page.landscape = printed.page.orientation() == QPageLayout::Landscape;
    result.page = page;
    return result;
}

QByteArray MarkupRtf::toRtf(const PrintedDocument &printed)
{
    return kit::RtfWriter::write(toDocument(printed));
}

QByteArray MarkupRtf::fromMarkup(const QString &markup)
{
    return toRtf(MarkupParser::parse(markup));
}

} // namespace catalogue
