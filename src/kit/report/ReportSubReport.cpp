/*
 * Creates a stretching subreport object that owns a child template named after it with "Child"
 * appended; the child is destroyed with the object.
 */
#include "ReportSubReport.h"

namespace kit {

ReportSubReport::ReportSubReport(const QString &name, const QRectF &geometryMm)
    : ReportObject(Kind::SubReport, name, geometryMm)
    , m_child(std::make_unique<ReportTemplate>(name + QStringLiteral("Child")))
{
    setStretch(true);
}

ReportSubReport::~ReportSubReport() = default;

} // namespace kit
