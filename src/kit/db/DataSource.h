#pragma once

#include "Dataset.h"
#include "Field.h"

#include <QObject>
#include <QPointer>

namespace kit {

class Dataset;


// What data-aware controls bind to: one dataset, with automatic edit.
//
// recordChanged tells a control to show its field's value again (another record, records read
// again, a post or a cancel); fieldChanged tells it that a value was written while editing.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(Dataset *dataset = nullptr, QObject *parent = nullptr);

    Dataset *dataset() const { return m_dataset; }
    void setDataset(Dataset *dataset);

    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

    // Called by a control when the user starts to change it: puts a browsing dataset into edit
    // state (an empty one inserts). Returns whether the dataset is now editing.
    bool edit();

Q_SIGNALS:
    void datasetChanged();
    void recordChanged();
    void stateChanged();
    void fieldChanged(kit::Field *field);
    // The dataset is about to post or to end its edit otherwise: a control with unwritten text
    // writes it now.
    void updateRecord();

private:
    QPointer<Dataset> m_dataset;
    bool m_autoEdit = true;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace kit
