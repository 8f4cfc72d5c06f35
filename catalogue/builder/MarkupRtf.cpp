#include "MarkupRtf.h"

#include "MarkupParser.h"

#include "kit/rtf/RtfWriter.h"

namespace catalogue {

namespace {

constexpr int kBodyHalfPoints = 20;
constexpr int kHeadingHalfPoints = 28;
constexpr int kSubHeadingHalfPoints = 24;
constexpr int kParagraphGap = 120;  // twips after a paragraph
constexpr int kBulletIndent = 360;
constexpr int kTextWidth = 9360;    // 6.5 in, the width of a letter page inside 1 in margins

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

kit::RtfTable table(const MarkupBlock &block)
{
    kit::RtfTable result;
    qsizetype columns = 1;
    for (const auto &row : block.rows)
        columns = qMax(columns, row.size());
    for (qsizetype r = 0; r < block.rows.size(); ++r) {
        kit::RtfCharFormat format = bodyFormat();
        format.bold = r == 0;
        kit::RtfTableRow row;
        for (qsizetype c = 0; c < columns; ++c) {
            kit::RtfTableCell cell;
            cell.rightBoundary = int(kTextWidth * (c + 1) / columns);
            kit::RtfParagraph text = paragraph(block.rows.at(r).value(c), format);
            text.format.spaceAfter = 0;
            cell.paragraphs.append(text);
            row.cells.append(cell);
        }
        result.rows.append(row);
    }
    return result;
}

} // namespace

kit::RtfDocument MarkupRtf::toDocument(const MarkupDocument &doc)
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
            result.blocks.append(table(block));
            break;
        }
    }
    return result;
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
