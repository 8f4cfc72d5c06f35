#pragma once

#include "MarkupDocument.h"
#include "MarkupStyle.h"
#include "PrintedDocument.h"

#include "kit/rtf/RtfModel.h"

#include <QByteArray>

namespace catalogue {

// Turns a parsed content text into the RTF stored in the memo fields and in the help files,
// through the project's RTF model and writer: body text, bold headings, bullet lists and
// bordered tables with a bold header row, in the fonts and colours of a MarkupStyle.
class MarkupRtf
{
public:
    static kit::RtfDocument toDocument(const MarkupDocument &doc, const MarkupStyle &style = {});
    static QByteArray toRtf(const MarkupDocument &doc, const MarkupStyle &style = {});
    // A help document: a log or form spans its page's printable width, with writing rows as
    // tall as in the PDF.
    static kit::RtfDocument toDocument(const PrintedDocument &printed);
    static QByteArray toRtf(const PrintedDocument &printed);
    static QByteArray fromMarkup(const QString &markup);
};

} // namespace catalogue
