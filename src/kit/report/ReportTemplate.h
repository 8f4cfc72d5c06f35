#pragma once

#include "ReportBand.h"
#include "ReportGroup.h"

#include <memory>
#include <vector>

namespace kit {

class ReportPipeline;

// The bands of a report or of a child report over one data pipeline: a title band once
// before the records, then for every record of the pipeline its groups' headers, the detail
// band and its groups' footers, and a summary band once directly below the last detail. The
// main report adds a page header and a page footer on every page (Report).
//
// A template whose pipeline has no record prints nothing.
class ReportTemplate
{
public:
    explicit ReportTemplate(const QString &name);
    virtual ~ReportTemplate();

    ReportTemplate(const ReportTemplate &) = delete;
    ReportTemplate &operator=(const ReportTemplate &) = delete;

    QString name() const { return m_name; }

    ReportPipeline *dataPipeline() const { return m_pipeline; }
    void setDataPipeline(ReportPipeline *pipeline) { m_pipeline = pipeline; }

    ReportBand *addBand(ReportBand::Kind kind, const QString &name, double heightMm);
    ReportBand *band(ReportBand::Kind kind) const;

    ReportGroup *addGroup(const QString &name, const QString &breakField);
    const std::vector<std::unique_ptr<ReportGroup>> &groups() const { return m_groups; }

    // Every band in print order: title, page header, group headers, detail, group footers
    // (innermost first), summary, page footer.
    std::vector<ReportBand *> bands() const;

private:
    QString m_name;
    ReportPipeline *m_pipeline = nullptr;
    std::vector<std::unique_ptr<ReportBand>> m_bands;
    std::vector<std::unique_ptr<ReportGroup>> m_groups;
};

} // namespace kit
