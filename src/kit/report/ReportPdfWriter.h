#pragma once

#include <QString>

class QIODevice;

namespace kit {

struct ReportDocument;

// Writes the pages as PDF through QPdfWriter, painted by ReportPainter: text stays text, with
// its fonts embedded as subsets; the page is the report's paper without margins.
class ReportPdfWriter
{
public:
    // Throws std::runtime_error when the device or file cannot be written; a file is then
    // left as it was.
    static void write(const ReportDocument &document, QIODevice *device);
    static void write(const ReportDocument &document, const QString &path);
};

} // namespace kit
