#pragma once

#include "MarkupDocument.h"

#include <QString>

class QTextDocument;

namespace catalogue {

// Lays out a parsed help document as a printable page (forms and logs) and writes it as PDF.
class HelpDocumentWriter
{
public:
    static void fill(QTextDocument *target, const MarkupDocument &doc);
    static bool writePdf(const MarkupDocument &doc, const QString &title, const QString &path,
                         QString *error);
};

} // namespace catalogue
