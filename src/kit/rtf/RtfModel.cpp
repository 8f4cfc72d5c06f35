#include "RtfModel.h"

namespace kit {

QString RtfParagraph::text() const
{
    QString result;
    for (const RtfRun &run : runs)
        result += run.text;
    return result;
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
