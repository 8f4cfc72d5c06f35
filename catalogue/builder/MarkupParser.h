#pragma once

#include "MarkupDocument.h"

namespace catalogue {

// Reads the light markup of the catalogue's content texts: blank-line separated paragraphs,
// "# " and "## " headings, "- " bullets, "|" tables, **bold**, *italic* and __underline__.
// A backslash takes the next character literally. For printed documents: a line "---" is a
// page break, the hyphens of a table's "|---|------|" row give its relative column widths,
// and a last table row of "..." cells fills the page with empty rows.
class MarkupParser
{
public:
    // firstLine is the line number of the text's first line in its file, for error messages.
    static MarkupDocument parse(const QString &text, int firstLine = 1);
    static MarkupLine parseInline(const QString &text, QString *error = nullptr);
};

} // namespace catalogue
