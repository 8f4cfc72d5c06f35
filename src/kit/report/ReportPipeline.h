#pragma once

#include <QString>
#include <QVariant>

namespace kit {

class Dataset;
class Field;

// What a report reads its data from: one dataset, either only the record on which it stands
// or every record of its range from the first to the last. A pipeline opens its dataset when a
// print starts if it is closed, and leaves it open; it moves only a dataset that it walks.
class ReportPipeline
{
public:
    enum class Traversal { CurrentRecord, AllRecords };

    ReportPipeline(const QString &name, Dataset *dataset, Traversal traversal);

    QString name() const { return m_name; }
    Dataset *dataset() const { return m_dataset; }
    Traversal traversal() const { return m_traversal; }

    void open();

    // The walk: first() makes the first record current (for CurrentRecord: the one the
    // dataset stands on) and tells whether there is one; next() moves on and tells whether
    // another record followed.
    bool first();
    bool next();

    // The field of the current record, or nullptr when the dataset is closed, has no record
    // or no such field.
    Field *field(const QString &fieldName) const;
    QVariant value(const QString &fieldName) const;
    QString text(const QString &fieldName) const;

private:
    bool hasRecord() const;

    QString m_name;
    Dataset *m_dataset;
    Traversal m_traversal;
};

} // namespace kit
