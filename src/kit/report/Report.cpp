/*
 * Holds a report's pipelines and its output settings, and sends it to a device. print() composes a
 * fresh document through ReportComposer, then either writes it with a file format found by name or
 * gives it to ModalScreens for a preview dialog.
 */
#include "Report.h"

#include "ReportComposer.h"
#include "ReportDocument.h"
#include "ReportFileFormats.h"
#include "ReportPreview.h"

#include <kit/services/ModalScreens.h>

#include <stdexcept>

namespace kit {

Report::Report(const QString &name)
    : ReportTemplate(name)
{}

Report::~Report() = default;

ReportPipeline *Report::addPipeline(const QString &name, Dataset *dataset,
                                    ReportPipeline::Traversal traversal)
{
    // The report owns each pipeline. The returned pointer stays valid while the report lives,
    // because growing the vector moves the unique_ptrs, not the pipelines.
    m_pipelines.push_back(std::make_unique<ReportPipeline>(name, dataset, traversal));
    return m_pipelines.back().get();
}

std::vector<ReportPipeline *> Report::pipelines() const
{
    std::vector<ReportPipeline *> out;
    for (const auto &p : m_pipelines)
        out.push_back(p.get());
    return out;
}

void Report::setOutputFile(const QString &formatName, const QString &path)
{
    m_fileFormat = formatName;
    m_filePath = path;
}

std::shared_ptr<ReportDocument> Report::compose()
{
    return ReportComposer(*this).compose();
}

void Report::print(QWidget *previewParent)
{
    std::shared_ptr<const ReportDocument> document = compose();
    if (m_device == Device::File) {
        // Writing a file is not offering one to the user: the built-in formats serve even
        // when the preview's choice has been narrowed.
        std::optional<ReportFileFormat> format = ReportFileFormats::find(m_fileFormat);
        // A name the registry does not know still reaches the built-in writers when it is PDF or
        // DOC in any case, such as "pdf".
        if (!format && m_fileFormat.compare(QStringLiteral("PDF"), Qt::CaseInsensitive) == 0)
            format = ReportFileFormats::pdf();
        if (!format && m_fileFormat.compare(QStringLiteral("DOC"), Qt::CaseInsensitive) == 0)
            format = ReportFileFormats::doc();
        if (!format)
            throw std::runtime_error(
                QStringLiteral("No file format %1.").arg(m_fileFormat).toStdString());
        format->write(*document, m_filePath);
        return;
    }
    ModalScreens::instance().show(
        [document, previewParent]() -> QDialog * {
            return new ReportPreview(document, previewParent);
        },
        QStringLiteral("ReportPreview"));
}

} // namespace kit
