/*
 * Converts the page setup's millimetre paper size to report units and joins the plain text of
 * every page.
 */
#include "ReportDocument.h"

#include "ReportUnits.h"

#include <QStringList>

namespace kit {

QSizeF ReportDocument::pageSize() const
{
    const QSizeF mm = pageSetup.pageSizeMm();
    return QSizeF(reportUnitsFromMm(mm.width()), reportUnitsFromMm(mm.height()));
}

QString ReportDocument::plainText() const
{
    QStringList out;
    for (const ReportPage &page : pages)
        out << page.plainText();
    // Page texts are joined with a single newline.
    return out.join(u'\n');
}

} // namespace kit
