/*
 * Keeps the process-wide ReportPrinter in a ServiceSlot, and supplies DialogReportPrinter as the
 * default. print sets up a high-resolution QPrinter with the document's title and page layout, and
 * lets the user confirm in Qt's print dialog. It then narrows the chosen range to the document's
 * pages and hands it to printPages, which paints each page scaled from report units to the
 * printer's resolution.
 */
#include "ReportPrinter.h"

#include "ReportDocument.h"
#include "ReportPainter.h"

#include <kit/services/ServiceSlot.h>

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace kit {

namespace {

std::unique_ptr<ReportPrinter> makeDefault()
{
    return std::make_unique<DialogReportPrinter>();
}

using Slot = ServiceSlot<ReportPrinter, makeDefault>;

} // namespace

ReportPrinter &ReportPrinter::instance()
{
    return Slot::get();
}

std::unique_ptr<ReportPrinter> ReportPrinter::install(std::unique_ptr<ReportPrinter> printer)
{
    return Slot::install(std::move(printer));
}

bool DialogReportPrinter::print(QWidget *parent, const ReportDocument &document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title);
    printer.setPageLayout(document.pageSetup.pageLayout());
    // Full-page mode puts the painter's origin at the paper's corner rather than the printable
    // area, so the layout's positions count from the paper edge.
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, document.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    int first = 1;
    int last = document.pageCount();
    // A chosen range is clamped to 1..pageCount: asking for pages 3 to 9 of a 5-page report prints
    // 3 to 5.
    if (printer.printRange() == QPrinter::PageRange) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage());
    }
    printPages(printer, document, first, last);
    return true;
}

void DialogReportPrinter::printPages(QPrinter &printer, const ReportDocument &document,
                                     int first, int last)
{
    QPainter painter;
    // If the painter cannot start on the printer, no page is painted.
    if (!painter.begin(&printer))
        return;
    const double scale = ReportPainter::scaleFor(printer.resolution());
    for (int page = first; page <= last; ++page) {
        // newPage goes only between pages, so no blank sheet comes before the first or after the
        // last.
        if (page > first)
            printer.newPage();
        // save and restore keep the scale from compounding from one page to the next.
        painter.save();
        painter.scale(scale, scale);
        // Pages count from 1, the vector from 0.
        ReportPainter::paint(painter, document.pages[size_t(page - 1)]);
        painter.restore();
    }
    painter.end();
}

} // namespace kit
