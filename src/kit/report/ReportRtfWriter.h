#pragma once

#include <kit/rtf/RtfModel.h>

#include <QByteArray>
#include <QString>

namespace kit {

struct ReportDocument;
struct ReportPageSetup;

// The DOC file output: the report as one flowing RTF document that Word and LibreOffice open
// and edit, written by our own RTF writer. The body of every page follows in reading order:
// texts that stand on one line become one paragraph with tab stops at their places, rich texts
// keep their own formatting, pictures are embedded as JPEG (photographs) or PNG (drawings,
// pictures with transparent parts). A flowing document has no pages of its own, so the page
// header opens the text and the page footer closes it once, without the page numbers.
class ReportRtfWriter
{
public:
    static RtfDocument toRtfDocument(const ReportDocument &document);
    static QByteArray rtf(const ReportDocument &document);
    // Throws std::runtime_error when the file cannot be written; it is then left as it was.
    static void write(const ReportDocument &document, const QString &path);

    // Paper, orientation and margins of the written document: the report's, so that Word and
    // LibreOffice open it on the report's paper (Letter, portrait) with the report's margins.
    static void applyPageSetup(RtfDocument &rtf, const ReportPageSetup &setup);
};

} // namespace kit
