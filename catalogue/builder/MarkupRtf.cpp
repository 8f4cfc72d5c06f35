#include "MarkupRtf.h"

#include "MarkupParser.h"
#include "SheetDocument.h"

#include "kit/rtf/RtfWriter.h"

namespace catalogue {

namespace {

constexpr int kBodyHalfPoints = 20;
constexpr int kHeadingHalfPoints = 28;
constexpr int kSubHeadingHalfPoints = 24;
constexpr int kParagraphGap = 120;  // twips after a paragraph
constexpr int kBulletIndent = 360;
constexpr int kTextWidth = 9360;    // 6.5 in, the width of a letter page inside 1 in margins
constexpr int kTwipsPerPoint = 20;

// How a memo text or a help document maps onto RTF.
struct RtfLayout
{
    int textWidth = kTextWidth;
    int writingRowTwips = 0;        // 0: rows as tall as their text
};

kit::RtfCharFormat bodyFormat(int halfPoints = kBodyHalfPoints)
{
    kit::RtfCharFormat format;
    format.font = QStringLiteral("Arial");
    format.halfPoints = halfPoints;
    return format;
}

kit::RtfParagraph paragraph(const MarkupLine &line, const kit::RtfCharFormat &base)
{
    kit::RtfParagraph result;
    result.markFormat = base;
    result.format.spaceAfter = kParagraphGap;
    for (const MarkupRun &run : line) {
        kit::RtfCharFormat format = base;
        format.bold = base.bold || run.bold;
        format.italic = run.italic;
        format.underline = run.underline;
        result.runs.append(kit::RtfRun{format, run.text, std::nullopt});
    }
    return result;
}

kit::RtfTable table(const MarkupBlock &block, const RtfLayout &layout)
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
        kit::RtfCharFormat format = bodyFormat();
        format.bold = r == 0;
        kit::RtfTableRow row;
        const bool writing = r > 0 && layout.writingRowTwips > 0
                             && MarkupBlock::isWritingRow(block.rows.at(r));
        int edge = 0;
        for (qsizetype c = 0; c < columns; ++c) {
            kit::RtfTableCell cell;
            edge += weights.at(c);
            cell.rightBoundary = int(qint64(layout.textWidth) * edge / total);
            kit::RtfParagraph text = paragraph(block.rows.at(r).value(c), format);
            text.format.spaceAfter = 0;
            if (writing && text.runs.isEmpty())
                text.format.lineSpacing = -layout.writingRowTwips; // an exact height
            cell.paragraphs.append(text);
            row.cells.append(cell);
        }
        result.rows.append(row);
    }
    return result;
}

kit::RtfDocument document(const MarkupDocument &doc, const RtfLayout &layout)
{
    kit::RtfDocument result;
    int listId = 0;
    bool inList = false;
    for (const MarkupBlock &block : doc.blocks) {
        const bool bullet = block.kind == MarkupBlock::Kind::Bullet;
        if (bullet && !inList)
            ++listId;
        inList = bullet;
        switch (block.kind) {
        case MarkupBlock::Kind::Paragraph:
            result.blocks.append(paragraph(block.runs, bodyFormat()));
            break;
        case MarkupBlock::Kind::Heading:
        case MarkupBlock::Kind::SubHeading: {
            kit::RtfCharFormat format = bodyFormat(block.kind == MarkupBlock::Kind::Heading
                                                       ? kHeadingHalfPoints
                                                       : kSubHeadingHalfPoints);
            format.bold = true;
            kit::RtfParagraph heading = paragraph(block.runs, format);
            heading.format.spaceBefore = kParagraphGap;
            result.blocks.append(heading);
            break;
        }
        case MarkupBlock::Kind::Bullet: {
            kit::RtfParagraph item = paragraph(block.runs, bodyFormat());
            item.format.spaceAfter = kParagraphGap / 2;
            item.format.leftIndent = kBulletIndent;
            item.format.firstLineIndent = -kBulletIndent;
            item.format.listStyle = kit::RtfListStyle::Bullet;
            item.format.listId = listId;
            result.blocks.append(item);
            break;
        }
        case MarkupBlock::Kind::Table:
            result.blocks.append(table(block, layout));
            break;
        case MarkupBlock::Kind::PageBreak:
            break;
        }
    }
    return result;
}

} // namespace

kit::RtfDocument MarkupRtf::toDocument(const MarkupDocument &doc)
{
    return document(doc, RtfLayout());
}

kit::RtfDocument MarkupRtf::toDocument(const PrintedDocument &printed)
{
    RtfLayout layout;
    if (printed.layout != PrintedDocument::Layout::Guide) {
        layout.textWidth = int(printed.page.paintRect(QPageLayout::Inch).width() * 1440);
        // The writer pads a cell only at its sides, so the text line takes the whole row.
        layout.writingRowTwips = int(SheetDocument::kWritingRowPoints * kTwipsPerPoint);
    }
    return document(printed.content, layout);
}

QByteArray MarkupRtf::toRtf(const PrintedDocument &printed)
{
    return kit::RtfWriter::write(toDocument(printed));
}

QByteArray MarkupRtf::toRtf(const MarkupDocument &doc)
{
    return kit::RtfWriter::write(toDocument(doc));
}

QByteArray MarkupRtf::fromMarkup(const QString &markup)
{
    return toRtf(MarkupParser::parse(markup));
}

} // namespace catalogue
