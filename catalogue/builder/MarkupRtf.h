#pragma once

#include "MarkupDocument.h"

#include <QByteArray>

namespace catalogue {

// Turns a parsed content text into the RTF stored in the memo fields and in the help files.
class MarkupRtf
{
public:
    static QByteArray toRtf(const MarkupDocument &doc);
    static QByteArray fromMarkup(const QString &markup);
};

} // namespace catalogue
