#pragma once

#include <memory>

class QPrinter;
class QWidget;

namespace kit {

struct ReportDocument;

// Prints a report's pages on paper: the preview's Print command goes through the current
// instance, so that tests install a scripted one (ScriptedReportPrinter) and never wait on the
// print dialog.
class ReportPrinter
{
public:
    virtual ~ReportPrinter() = default;

    // Asks for the printer, the pages and the copies and prints; false when the user cancels.
    virtual bool print(QWidget *parent, const ReportDocument &document) = 0;

    static ReportPrinter &instance();
    // Installs a replacement and returns the previous one; nullptr restores the default.
    static std::unique_ptr<ReportPrinter> install(std::unique_ptr<ReportPrinter> printer);
};

// Qt's print dialog (CUPS printers, and printing to a PDF file), then the pages asked for.
class DialogReportPrinter : public ReportPrinter
{
public:
    bool print(QWidget *parent, const ReportDocument &document) override;

    // Paints pages first to last (counted from 1) on a printer set up for the document.
    static void printPages(QPrinter &printer, const ReportDocument &document, int first,
                           int last);
};

} // namespace kit
