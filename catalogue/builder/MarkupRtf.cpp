#include "MarkupRtf.h"

#include "MarkupParser.h"

#include "kit/rtf/RtfWriter.h"

namespace catalogue {

namespace {

constexpr int kParagraphGap = 120;  // twips after a paragraph
constexpr int kBulletIndent = 360;

kit::RtfCharFormat charFormat(const QString &font, int halfPoints)
{
    kit::RtfCharFormat format;
    format.font = font;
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

kit::RtfTable table(const MarkupBlock &block, const MarkupStyle &style)
{
    kit::RtfTable result;
    qsizetype columns = 1;
    for (const auto &row : block.rows)
        columns = qMax(columns, row.size());
    for (qsizetype r = 0; r < block.rows.size(); ++r) {
        kit::RtfCharFormat format = charFormat(style.tableFont, style.tableHalfPoints);
        format.bold = r == 0;
        kit::RtfTableRow row;
        for (qsizetype c = 0; c < columns; ++c) {
            kit::RtfTableCell cell;
            cell.rightBoundary = int(style.tableWidth * (c + 1) / columns);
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
    for (const MarkupBlock &block : doc.blocks) {
        const bool bullet = block.kind == MarkupBlock::Kind::Bullet;
        if (bullet && !inList)
            ++listId;
        inList = bullet;
        switch (block.kind) {
        case MarkupBlock::Kind::Paragraph:
            result.blocks.append(paragraph(block.runs, body));
            break;
        case MarkupBlock::Kind::Heading:
        case MarkupBlock::Kind::SubHeading: {
            kit::RtfCharFormat format = charFormat(style.headingFont,
                                                   block.kind == MarkupBlock::Kind::Heading
                                                       ? style.headingHalfPoints
                                                       : style.subHeadingHalfPoints);
            format.bold = true;
            format.color = style.headingColor;
            kit::RtfParagraph heading = paragraph(block.runs, format);
            heading.format.spaceBefore = kParagraphGap;
            result.blocks.append(heading);
            break;
        }
        case MarkupBlock::Kind::Bullet: {
            kit::RtfParagraph item = paragraph(block.runs, body);
            item.format.spaceAfter = kParagraphGap / 2;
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
        }
    }
    return result;
}

QByteArray MarkupRtf::toRtf(const MarkupDocument &doc, const MarkupStyle &style)
{
    return kit::RtfWriter::write(toDocument(doc, style));
}

QByteArray MarkupRtf::fromMarkup(const QString &markup)
{
    return toRtf(MarkupParser::parse(markup));
}

} // namespace catalogue
