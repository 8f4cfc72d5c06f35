#pragma once

#include "kit/db/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace kit {

class Dataset;
class Field;

// The tie of one data-aware control to a field of a data source.
//
// recordChanged asks the control to show the field's value again (another record, records read
// again, a post, a cancel, a new binding); valueWritten tells it that someone else wrote the
// field while editing (an AfterInsert default, a handler).
class FieldLink : public QObject
{
    Q_OBJECT

public:
    explicit FieldLink(QObject *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    DataSource *dataSource() const { return m_source; }
    QString fieldName() const { return m_fieldName; }

    Dataset *dataset() const;
    // The bound field, or nullptr while unbound, closed or not declared.
    Field *field() const;
    bool isEditing() const;

    // Automatic edit: puts the dataset into edit state (an empty one inserts). Throws what the
    // dataset throws; returns whether the dataset is editing afterwards.
    bool startEdit();

Q_SIGNALS:
    void recordChanged();
    void valueWritten();
    void stateChanged();
    // The dataset is about to post: write any text not yet written.
    void updateRecordRequested();

private:
    QPointer<DataSource> m_source;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace kit
