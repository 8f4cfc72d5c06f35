#pragma once

#include "ReportObject.h"
#include "ReportTemplate.h"

#include <memory>

namespace kit {

// A child report printed where the object stands: its bands over its own pipeline, at the
// object's left edge, flowing over page breaks like the main report's. It stretches: with no
// record it prints nothing and takes no room.
class ReportSubReport : public ReportObject
{
public:
    ReportSubReport(const QString &name, const QRectF &geometryMm);
    ~ReportSubReport() override;

    ReportTemplate *childReport() const { return m_child.get(); }

private:
    std::unique_ptr<ReportTemplate> m_child;
};

} // namespace kit
