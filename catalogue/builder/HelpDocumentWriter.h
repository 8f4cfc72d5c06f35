#pragma once

#include "PrintedDocument.h"

#include <QString>

class QTextDocument;

namespace catalogue {

// Writes a help document as PDF: a guide as flowing text, a log or form as the sheets that
// SheetDocument lays out.
class HelpDocumentWriter
{
public:
    static void fill(QTextDocument *target, const MarkupDocument &doc);
    static bool writePdf(const PrintedDocument &printed, const QString &title,
                         const QString &path, QString *error);
};

} // namespace catalogue
