#pragma once

#include "Dataset.h"
#include "FilterExpression.h"

#include <QHash>
#include <QStringList>

namespace kit {

// A dataset over one table, read in the order of a named index.
//
// The program names indexes, the database defines them: index "Primary" of table SOPSteps is the
// SQLite index "SOPSteps.Primary", and its key fields are read from that definition when the
// table opens. Without an index name the table's default index "<Table>.Default" is used, or
// the row order when there is none. Records with equal keys follow in row order.
//
// A range shows only the records whose leading key fields equal the given values:
//
//     steps->setIndexName("Primary");        // key fields SOPId, SortOrder, SOPStepID
//     steps->setRange({sopId});              // the steps of one SOP, the first one current
//     steps->cancelRange();                  // all steps again, the current record kept
//
// A filter ("Completed = False", see FilterExpression) applies while filtering is switched on.
// Range and filter are applied by SQLite when records are read, and checked in memory when a
// posted record is placed, so a record that leaves them disappears from the shown records.
//
// Columns that the table has and the component does not declare are neither read nor written:
// an edit keeps their stored values, an insert leaves them empty.
class Table : public Dataset
{
    Q_OBJECT

public:
    Table(Database *database, const QString &name, const QString &tableName,
          QObject *parent = nullptr);
    ~Table() override;

    QString tableName() const { return m_tableName; }
    bool canModify() const override { return true; }

    QString indexName() const { return m_indexName; }
    void setIndexName(const QString &indexName);
    // Key fields of the current index, as stored (known once the table is open).
    QStringList indexFields() const { return m_keyColumns; }

    void setRange(const QVariantList &keyValues);
    void cancelRange();
    bool hasRange() const { return m_hasRange; }

    QString filter() const { return m_filter.text(); }
    void setFilter(const QString &expression);
    bool isFiltered() const { return m_filtered; }
    void setFiltered(bool filtered);

    // Makes current the first record whose leading key fields equal the values.
    bool findKey(const QVariantList &keyValues);

protected:
    void prepareOpen() override;
    std::vector<Row> fetchRows() override;
    void writeRecord(Row &row, bool inserting, const std::vector<bool> &changed) override;
    void deleteRecord(const Row &row) override;
    bool rowBelongs(const Row &row) const override;
    bool rowLess(const Row &a, const Row &b) const override;
    int valueCount() const override { return fieldCount() + int(m_extraColumns.size()); }

private:
    void resolveIndex();
    int valueIndexOf(const QString &column) const;
    QString columnOf(const QString &fieldName) const;
    QVariant storedValue(const Row &row, const QString &column) const;
    QString selectSql() const;
    QString writeSql(bool inserting, const QByteArray &mask) const;
    // Key values in the bound form, checked against the current index.
    QVariantList boundKeyValues(const QVariantList &keyValues, const char *what) const;

    QString m_tableName;
    QString m_indexName;
    QStringList m_columns;          // stored column names of the declared fields
    QStringList m_extraColumns;     // key or filter columns read but not declared
    QString m_rowidAlias;
    QStringList m_keyColumns;
    std::vector<int> m_keyValueIndex;
    QStringList m_keyTypes;         // declared types of undeclared key columns
    QVariantList m_range;           // bound form
    bool m_hasRange = false;
    FilterExpression m_filter;
    FilterExpression m_typedFilter; // m_filter with literals of their fields' kinds
    bool m_filtered = false;
    QString m_selectSql;
    mutable QString m_selectCache; // the statement for the current index, range and filter
    mutable QByteArray m_selectCacheKey;
    mutable QHash<QByteArray, QString> m_writeSql; // by written columns
};

} // namespace kit
