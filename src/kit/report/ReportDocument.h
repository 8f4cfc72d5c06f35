#pragma once

#include "ReportPage.h"
#include "ReportPageSetup.h"

#include <QSizeF>
#include <QString>

#include <vector>

namespace kit {

// The output of one print: the generated pages, kept while the preview is open so that paging,
// zooming, searching, printing, filing and mailing never build the report again; with the
// report's settings that the preview and the writers need.
struct ReportDocument
{
    std::vector<ReportPage> pages;
    ReportPageSetup pageSetup;
    QString title = QStringLiteral("Report");
    bool allowPrintToFile = false;
    bool emailEnabled = false;
    bool textSearch = true;
    QString preselectedFileFormat;

    // Paper size in report units.
    QSizeF pageSize() const;
    int pageCount() const { return int(pages.size()); }
    QString plainText() const;
};

} // namespace kit
