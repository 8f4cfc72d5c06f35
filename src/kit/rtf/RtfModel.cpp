#include "RtfModel.h"

#include <algorithm>

namespace kit {

void RtfParagraphFormat::setTabStop(const RtfTabStop &stop)
{
    const auto at = std::lower_bound(tabStops.begin(), tabStops.end(), stop.position,
                                     [](const RtfTabStop &t, int p) { return t.position < p; });
    if (at != tabStops.end() && at->position == stop.position)
        *at = stop;
    else
        tabStops.insert(at, stop);
}

QString RtfParagraph::text() const
{
    QString result;
    for (const RtfRun &run : runs)
        result += run.text;
    return result;
}

bool RtfTableCell::operator==(const RtfTableCell &other) const
{
    return rightBoundary == other.rightBoundary && paragraphs == other.paragraphs
           && verticalMerge == other.verticalMerge && borders == other.borders
           && tables == other.tables;
}

RtfTableCell coveredCell(const RtfTableCell &origin, int rightBoundary)
{
    RtfTableCell cell;
    cell.rightBoundary = rightBoundary;
    cell.verticalMerge = RtfVerticalMerge::Continue;
    cell.borders = origin.borders;
    RtfParagraph empty;
    if (!origin.paragraphs.isEmpty())
        empty.markFormat = origin.paragraphs.last().markFormat;
    cell.paragraphs.append(empty);
    return cell;
}

RtfPageSetup RtfPageSetup::turned() const
{
    RtfPageSetup page = *this;
    std::swap(page.width, page.height);
    page.landscape = !landscape;
    return page;
}

void RtfPageSetup::setMargins(int twips)
{
    marginLeft = marginRight = marginTop = marginBottom = twips;
}

RtfParagraph &RtfDocument::addParagraph(const QString &text, const RtfCharFormat &format)
{
    RtfParagraph paragraph;
    paragraph.markFormat = format;
    if (!text.isEmpty())
        paragraph.runs.append(RtfRun{format, text, std::nullopt});
    blocks.append(std::move(paragraph));
    return std::get<RtfParagraph>(blocks.last());
}

RtfTable &RtfDocument::addTable()
{
    blocks.append(RtfTable{});
    return std::get<RtfTable>(blocks.last());
}

} // namespace kit
