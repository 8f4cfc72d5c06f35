#include "Query.h"

#include "Database.h"
#include "DbError.h"
#include "Field.h"
#include "SqlValue.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace kit {

Query::Query(Database *database, const QString &name, QObject *parent)
    : Dataset(database, name, parent)
{}

void Query::setSql(const QStringList &lines)
{
    if (isActive())
        close();
    // Fields taken from the old text's result would hide the columns of the new one.
    if (m_fieldsFromResult) {
        clearFields();
        m_fieldsFromResult = false;
    }
    m_sql = lines;
    m_params.clear();
    m_values.clear();
    static const QRegularExpression param(QStringLiteral(R"((?<![:\w]):([A-Za-z_]\w*))"));
    auto it = param.globalMatch(lines.join(u'\n'));
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        if (paramIndex(name) < 0) {
            m_params << name;
            m_values << QVariant();
        }
    }
}

int Query::paramIndex(const QString &name) const
{
    for (int i = 0; i < m_params.size(); ++i) {
        if (m_params[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void Query::setParamValue(const QString &name, const QVariant &value)
{
    const int i = paramIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("%1: Parameter '%2' not found").arg(objectName(), name));
    m_values[i] = value;
}

QVariant Query::paramValue(const QString &name) const
{
    const int i = paramIndex(name);
    return i < 0 ? QVariant() : m_values[i];
}

std::vector<Row> Query::fetchRows()
{
    sqlite3_stmt *st = database()->statements().statement(m_sql.join(u'\n'));
    for (int i = 0; i < m_params.size(); ++i) {
        const QByteArray name = ':' + m_params[i].toUtf8();
        const int position = sqlite3_bind_parameter_index(st, name.constData());
        if (position > 0)
            bindValue(st, position, toSqlValue(m_values[i]));
    }
    const int columns = sqlite3_column_count(st);
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << QString::fromUtf8(sqlite3_column_name(st, c));
    if (fieldCount() == 0) {
        for (const QString &name : std::as_const(names))
            addField(FieldDef{name, FieldKind::Variant, 0, QString(), 0, true});
        m_fieldsFromResult = true;
    }
    std::vector<int> columnOf;
    for (Field *f : fields()) {
        int column = -1;
        for (int c = 0; c < columns; ++c) {
            if (names[c].compare(f->fieldName(), Qt::CaseInsensitive) == 0) {
                column = c;
                break;
            }
        }
        columnOf.push_back(column);
    }
    std::vector<Row> rows;
    qint64 n = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row &row = rows.emplace_back();
        row.rowid = ++n;
        row.values.resize(fieldCount());
        for (int i = 0; i < fieldCount(); ++i) {
            const int c = columnOf[size_t(i)];
            if (c >= 0) {
                const QVariant raw = columnValue(st, c);
                row.values[i] = raw.isNull() ? QVariant() : field(i)->normalized(raw);
            }
        }
    }
    const QString error = rc == SQLITE_DONE ? QString() : database()->statements().error();
    sqlite3_reset(st);
    if (!error.isEmpty())
        throw DbError(QStringLiteral("%1: %2").arg(objectName(), error));
    return rows;
}

} // namespace kit
