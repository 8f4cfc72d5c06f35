#pragma once

#include "PrintedDocument.h"

#include <QStringList>

class QPagedPaintDevice;

namespace catalogue {

// Turns a document's markup into the document that is printed. A guide is printed as written.
// A log gets its "Facility" and "Week of" line under the title and the "Reviewed by" line
// under its record table; a form gets its "Facility" line. Each table that ends in a "..." row
// gets as many empty rows as fit on its page. The paper is US Letter with half-inch margins,
// landscape when a table has more columns than fit across a portrait page.
class SheetComposer
{
public:
    static constexpr int kPortraitColumns = 6;

    // The page of a document with this content.
    static QPageLayout pageFor(const MarkupDocument &content, PrintedDocument::Layout layout);

    // Problems with the markup of a sheet (a log without its limits line or record table, a
    // limits line that takes more than one line) are appended to errors.
    static PrintedDocument compose(const MarkupDocument &source, PrintedDocument::Layout layout,
                                   QStringList *errors);

private:
    static void addFieldLines(PrintedDocument *printed, QPagedPaintDevice *device,
                              QStringList *errors);
    static void fillTables(PrintedDocument *printed, QPagedPaintDevice *device);
};

} // namespace catalogue
