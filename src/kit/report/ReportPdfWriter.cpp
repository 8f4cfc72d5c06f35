/*
 * Writes a report document as PDF. The device overload sets the title, creator and paper layout,
 * then paints each page through ReportPainter, scaled from report units to the writer's
 * resolution. A new PDF page starts before every page but the first. The path overload writes
 * through QSaveFile, so the file is replaced only when commit succeeds.
 */
#include "ReportPdfWriter.h"

#include "ReportDocument.h"
#include "ReportPainter.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <stdexcept>

namespace kit {

void ReportPdfWriter::write(const ReportDocument &document, QIODevice *device)
{
    QPdfWriter writer(device);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Velmora"));
    writer.setPageLayout(document.pageSetup.pageLayout());
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error("The PDF could not be written.");
    const double scale = ReportPainter::scaleFor(writer.resolution());
    for (size_t i = 0; i < document.pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        // save and restore keep each page's scale from compounding on the last.
        painter.save();
        painter.scale(scale, scale);
        ReportPainter::paint(painter, document.pages[i]);
        painter.restore();
    }
    painter.end();
}

void ReportPdfWriter::write(const ReportDocument &document, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("%1 could not be written: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    write(document, &file);
    // If write threw, the file is never committed and the old file stays as it was.
    if (!file.commit())
        throw std::runtime_error(QStringLiteral("%1 could not be written: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
}

} // namespace kit
