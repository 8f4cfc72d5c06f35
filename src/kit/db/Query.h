#pragma once

#include "Dataset.h"

#include <QStringList>

namespace kit {

// A read-only dataset over an SQL text with named parameters (":StepID").
//
// Opening runs the text with the current parameter values; to run it with a new value, close,
// set the parameter and open again. Parameter names ignore letter case. A query that declares no
// fields shows every column of its result, each as a field of kind Variant; declared fields are
// taken from the result by name.
class Query : public Dataset
{
    Q_OBJECT

public:
    Query(Database *database, const QString &name, QObject *parent = nullptr);

    // The lines are kept exactly as given and joined with line breaks to run.
    void setSql(const QStringList &lines);
    QStringList sql() const { return m_sql; }

    QStringList paramNames() const { return m_params; }
    // Throws DbError for a name the text does not use.
    void setParamValue(const QString &name, const QVariant &value);
    QVariant paramValue(const QString &name) const;

protected:
    std::vector<Row> fetchRows() override;

private:
    int paramIndex(const QString &name) const;

    QStringList m_sql;
    QStringList m_params;
    QVariantList m_values;
    bool m_fieldsFromResult = false; // fields taken from the result, not declared
};

} // namespace kit
