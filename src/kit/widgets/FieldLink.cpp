#include "FieldLink.h"

#include "kit/db/Dataset.h"
#include "kit/db/Field.h"

namespace kit {

FieldLink::FieldLink(QObject *parent)
    : QObject(parent)
{}

void FieldLink::bind(DataSource *source, const QString &fieldName)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    m_fieldName = fieldName;
    if (source) {
        m_connections << connect(source, &DataSource::recordChanged, this,
                                 &FieldLink::recordChanged)
                      << connect(source, &DataSource::datasetChanged, this,
                                 &FieldLink::recordChanged)
                      << connect(source, &DataSource::stateChanged, this,
                                 &FieldLink::stateChanged)
                      << connect(source, &DataSource::updateRecord, this,
                                 &FieldLink::updateRecordRequested)
                      << connect(source, &DataSource::fieldChanged, this, [this](Field *f) {
                             if (f && f == field())
                                 Q_EMIT valueWritten();
                         });
    }
    Q_EMIT recordChanged();
}

Dataset *FieldLink::dataset() const
{
    return m_source ? m_source->dataset() : nullptr;
}

Field *FieldLink::field() const
{
    Dataset *ds = dataset();
    if (!ds || m_fieldName.isEmpty())
        return nullptr;
    return ds->findField(m_fieldName);
}

bool FieldLink::isEditing() const
{
    Dataset *ds = dataset();
    return ds && ds->isEditing();
}

bool FieldLink::startEdit()
{
    return m_source && m_source->edit();
}

} // namespace kit
