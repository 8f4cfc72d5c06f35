#pragma once

#include "ReportPageSetup.h"
#include "ReportPipeline.h"
#include "ReportTemplate.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace kit {

class Dataset;
struct ReportDocument;

// A report: bands over a main pipeline (ReportTemplate), the pipelines it reads, its page and
// its output settings.
//
//     kit::Report report(QStringLiteral("ppFoodCode"));
//     auto *rows = report.addPipeline("ppDesFoodCode", table,
//                                     ReportPipeline::Traversal::AllRecords);
//     report.setDataPipeline(rows);
//     report.addBand(ReportBand::Kind::Detail, "ppDetailBand1", 15.6)->addDBRichText(...);
//     report.print();                 // builds the pages and shows the preview
//
// A print builds the report in two passes: the first lays out every band into pages of plain
// primitives, reading the data; the second, once the page count is known, fills in the page
// numbers. With no record in the main pipeline the document is one blank page.
class Report : public ReportTemplate
{
public:
    enum class Device { Screen, File };

    explicit Report(const QString &name);
    ~Report() override;

    ReportPipeline *addPipeline(const QString &name, Dataset *dataset,
                                ReportPipeline::Traversal traversal);
    std::vector<ReportPipeline *> pipelines() const;

    ReportPageSetup pageSetup() const { return m_pageSetup; }
    void setPageSetup(const ReportPageSetup &setup) { m_pageSetup = setup; }

    // The print job's name; also the PDF's title and the e-mail's subject.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    bool allowPrintToFile() const { return m_allowPrintToFile; }
    void setAllowPrintToFile(bool allow) { m_allowPrintToFile = allow; }
    QString preselectedFileFormat() const { return m_preselectedFormat; }
    void setPreselectedFileFormat(const QString &name) { m_preselectedFormat = name; }
    bool emailEnabled() const { return m_emailEnabled; }
    void setEmailEnabled(bool enabled) { m_emailEnabled = enabled; }
    bool textSearch() const { return m_textSearch; }
    void setTextSearch(bool on) { m_textSearch = on; }

    Device device() const { return m_device; }
    void setDevice(Device device) { m_device = device; }
    // For Device::File: the format's name in ReportFileFormats ("PDF", "DOC") and the file.
    void setOutputFile(const QString &formatName, const QString &path);

    // The moment the report counts as generated; unset: the start of each print.
    void setPrintDateTime(const QDateTime &when) { m_printDateTime = when; }
    QDateTime printDateTime() const { return m_printDateTime; }

    // Builds the pages (both passes).
    std::shared_ptr<ReportDocument> compose();

    // Builds the pages and sends them to the device: the screen shows the modal preview
    // (through ModalScreens) and returns when it closes; a file is written. Throws
    // std::runtime_error when the file cannot be written.
    void print(QWidget *previewParent = nullptr);

private:
    std::vector<std::unique_ptr<ReportPipeline>> m_pipelines;
    ReportPageSetup m_pageSetup;
    QString m_title = QStringLiteral("Report");
    bool m_allowPrintToFile = false;
    QString m_preselectedFormat;
    bool m_emailEnabled = false;
    bool m_textSearch = true;
    Device m_device = Device::Screen;
    QString m_fileFormat;
    QString m_filePath;
    QDateTime m_printDateTime;
};

} // namespace kit
