/*
 * Stores an object's kind, name, geometry and data binding, and looks up its bound field through
 * the pipeline.
 */
#include "ReportObject.h"

#include "ReportPipeline.h"

namespace kit {

ReportObject::ReportObject(Kind kind, const QString &name, const QRectF &geometryMm)
    : m_kind(kind)
    , m_name(name)
    , m_geometry(geometryMm)
{}

ReportObject::~ReportObject() = default;

void ReportObject::setData(ReportPipeline *pipeline, const QString &field)
{
    m_pipeline = pipeline;
    m_field = field;
}

Field *ReportObject::currentField() const
{
    // With no pipeline set, this returns nullptr without a lookup.
    return m_pipeline ? m_pipeline->field(m_field) : nullptr;
}

} // namespace kit
