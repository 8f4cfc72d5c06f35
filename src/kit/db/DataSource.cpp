#include "DataSource.h"

#include "Dataset.h"

namespace kit {

DataSource::DataSource(Dataset *dataset, QObject *parent)
    : QObject(parent)
{
    setDataset(dataset);
}

void DataSource::setDataset(Dataset *dataset)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataset = dataset;
    if (dataset) {
        auto record = [this] { Q_EMIT recordChanged(); };
        m_connections << connect(dataset, &Dataset::recordMoved, this, record)
                      << connect(dataset, &Dataset::dataReread, this, record)
                      << connect(dataset, &Dataset::posted, this, record)
                      << connect(dataset, &Dataset::cancelled, this, record)
                      << connect(dataset, &Dataset::removed, this, record)
                      << connect(dataset, &Dataset::aboutToPost, this,
                                 &DataSource::updateRecord)
                      << connect(dataset, &Dataset::aboutToEndEdit, this,
                                 &DataSource::updateRecord)
                      << connect(dataset, &Dataset::stateChanged, this,
                                 &DataSource::stateChanged)
                      << connect(dataset, &Dataset::fieldChanged, this,
                                 &DataSource::fieldChanged);
    }
    Q_EMIT datasetChanged();
    Q_EMIT recordChanged();
}

bool DataSource::edit()
{
    if (!m_dataset || !m_dataset->isActive())
        return false;
    if (m_dataset->isEditing())
        return true;
    if (!m_autoEdit)
        return false;
    m_dataset->edit();
    return m_dataset->isEditing();
}

} // namespace kit
