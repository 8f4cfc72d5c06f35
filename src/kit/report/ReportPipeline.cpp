/*
 * Wraps one dataset for a report's walk. first opens a closed dataset, moves to the first row only
 * for AllRecords, and reports whether a current record exists. next advances until eof and never
 * moves a CurrentRecord pipeline. Field lookups give nullptr without a record, and value and text
 * then fall back to an empty QVariant or string.
 */
#include "ReportPipeline.h"

#include <kit/db/Dataset.h>
#include <kit/db/Field.h>

namespace kit {

ReportPipeline::ReportPipeline(const QString &name, Dataset *dataset, Traversal traversal)
    : m_name(name)
    , m_dataset(dataset)
    , m_traversal(traversal)
{}

void ReportPipeline::open()
{
    if (m_dataset && !m_dataset->isActive())
        m_dataset->open();
}

bool ReportPipeline::hasRecord() const
{
    return m_dataset && m_dataset->isActive() && m_dataset->rowCount() > 0
           && m_dataset->currentRow() >= 0;
}

bool ReportPipeline::first()
{
    open();
    // An empty dataset is not moved; hasRecord then reports false.
    if (m_traversal == Traversal::AllRecords && m_dataset && !m_dataset->isEmpty())
        m_dataset->first();
    return hasRecord();
}

bool ReportPipeline::next()
{
    if (m_traversal == Traversal::CurrentRecord || !hasRecord())
        return false;
    m_dataset->next();
    // Moving past the last row sets eof, which ends the walk.
    return !m_dataset->eof();
}

Field *ReportPipeline::field(const QString &fieldName) const
{
    if (!hasRecord())
        return nullptr;
    return m_dataset->findField(fieldName);
}

QVariant ReportPipeline::value(const QString &fieldName) const
{
    const Field *f = field(fieldName);
    return f ? f->value() : QVariant();
}

QString ReportPipeline::text(const QString &fieldName) const
{
    const Field *f = field(fieldName);
    return f ? f->asString() : QString();
}

} // namespace kit
