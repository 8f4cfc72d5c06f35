#pragma once

#include "MarkupDocument.h"

#include "kit/rtf/RtfModel.h"

#include <QByteArray>

namespace catalogue {

// Turns a parsed content text into the RTF stored in the memo fields and in the help files,
// through the project's RTF model and writer: Arial 10 pt body, bold headings, bullet lists
// and bordered tables with a bold header row.
class MarkupRtf
{
public:
    static kit::RtfDocument toDocument(const MarkupDocument &doc);
    static QByteArray toRtf(const MarkupDocument &doc);
    static QByteArray fromMarkup(const QString &markup);
};

} // namespace catalogue
