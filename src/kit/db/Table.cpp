#include "Table.h"

#include "Database.h"
#include "DbError.h"
#include "SqlValue.h"
#include "Field.h"


#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace kit {

namespace {

QString columnText(sqlite3_stmt *st, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)),
                             sqlite3_column_bytes(st, column));
}

// An integer as a 32-bit field keeps it; one that does not fit stays whole, so that it reads as
// itself and asInteger() reports it instead of giving a wrapped number.
QVariant integerValue(qint64 value)
{
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
        return int(value);
    return qlonglong(value);
}

// Reads a column of the current row in the form a field of the kind keeps.
QVariant readColumn(sqlite3_stmt *st, int column, FieldKind kind)
{
    const int type = sqlite3_column_type(st, column);
    if (type == SQLITE_NULL)
        return QVariant();
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Memo:
        return columnText(st, column);
    case FieldKind::Integer:
    case FieldKind::AutoInc:
        return integerValue(sqlite3_column_int64(st, column));
    case FieldKind::Boolean:
        if (type == SQLITE_TEXT) {
            const QString t = columnText(st, column).trimmed().toLower();
            return t == u"true" || t == u"t" || t == u"1" || t == u"yes";
        }
        return sqlite3_column_int64(st, column) != 0;
    case FieldKind::Date: {
        const QDate d = QDate::fromString(columnText(st, column).left(10), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldKind::Float:
        return sqlite3_column_double(st, column);
    case FieldKind::Blob:
    case FieldKind::Graphic: {
        const void *data = sqlite3_column_blob(st, column);
        return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(st, column));
    }
    case FieldKind::Variant:
        return columnValue(st, column);
    }
    return QVariant();
}

// A key value given for a column that the component does not declare, in the form SQLite
// compares it with the column's values (its affinity), so that ranges and key searches checked
// in memory agree with the records SQLite reads: "5" for an INTEGER column is 5.
QVariant withAffinity(const QVariant &value, const QString &declaredType)
{
    if (value.isNull())
        return value;
    const QString type = declaredType.toUpper();
    const bool text = type.contains(u"CHAR") || type.contains(u"CLOB") || type.contains(u"TEXT");
    const bool none = type.isEmpty() || type.contains(u"BLOB");
    const int id = value.typeId();
    const bool integral = id == QMetaType::Int || id == QMetaType::LongLong
                          || id == QMetaType::UInt || id == QMetaType::ULongLong;
    if (type.contains(u"INT") || (!text && !none)) {
        if (id != QMetaType::QString)
            return value;
        const QString t = value.toString().trimmed();
        bool ok = false;
        const qlonglong l = t.toLongLong(&ok);
        if (ok)
            return l;
        const double d = t.toDouble(&ok);
        if (!ok || std::isnan(d))
            return value;
        const bool real = !type.contains(u"INT")
                          && (type.contains(u"REAL") || type.contains(u"FLOA")
                              || type.contains(u"DOUB"));
        if (!real && d == std::floor(d) && std::abs(d) < 9.2e18)
            return qlonglong(d);
        return d;
    }
    if (text && integral)
        return QString::number(value.toLongLong());
    return value;
}

// The kind of value a filter literal on a field is taken as.
FilterExpression::LiteralKind literalKindOf(FieldKind kind)
{
    using L = FilterExpression::LiteralKind;
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::AutoInc:
    case FieldKind::Float:
        return L::Number;
    case FieldKind::Boolean:
        return L::Boolean;
    case FieldKind::String:
    case FieldKind::Memo:
    case FieldKind::Date:
        return L::Text;
    default:
        return L::Null;
    }
}

// The same for a column the component does not declare, from its declared type.
FilterExpression::LiteralKind literalKindOf(const QString &declaredType)
{
    using L = FilterExpression::LiteralKind;
    const QString type = declaredType.toUpper();
    if (type.contains(u"BOOL"))
        return L::Boolean;
    if (type.contains(u"CHAR") || type.contains(u"CLOB") || type.contains(u"TEXT")
        || type.contains(u"DATE"))
        return L::Text;
    if (type.isEmpty() || type.contains(u"BLOB"))
        return L::Null;
    return L::Number;
}

} // namespace

Table::Table(Database *database, const QString &name, const QString &tableName, QObject *parent)
    : Dataset(database, name, parent)
    , m_tableName(tableName)
{}

Table::~Table() = default;

QString Table::columnOf(const QString &fieldName) const
{
    for (const QString &c : database()->statements().tableColumns(m_tableName)) {
        if (c.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    }
    throw DbError(QStringLiteral("%1: Field '%2' not found in table %3")
                      .arg(objectName(), fieldName, m_tableName));
}

int Table::valueIndexOf(const QString &column) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    for (int i = 0; i < m_extraColumns.size(); ++i) {
        if (m_extraColumns[i].compare(column, Qt::CaseInsensitive) == 0)
            return fieldCount() + i;
    }
    return -1;
}

void Table::prepareOpen()
{
    m_writeSql.clear();
    const QStringList stored = database()->statements().tableColumns(m_tableName);
    if (stored.isEmpty())
        throw DbError(QStringLiteral("Table '%1' does not exist").arg(m_tableName));
    m_columns.clear();
    for (Field *f : fields())
        m_columns << columnOf(f->fieldName());
    m_rowidAlias = database()->statements().rowidAlias(m_tableName);
    resolveIndex();
}

void Table::resolveIndex()
{
    m_selectCache.clear();
    m_keyColumns.clear();
    QStringList keys;
    if (m_indexName.isEmpty()) {
        keys = database()->statements().indexColumns(m_tableName, QStringLiteral("Default"))
                   .value_or(QStringList());
    } else if (auto named = database()->statements().indexColumns(m_tableName, m_indexName)) {
        keys = *named;
    } else {
        throw DbError(QStringLiteral("%1: Index '%2' not found on table %3")
                          .arg(objectName(), m_indexName, m_tableName));
    }
    m_keyColumns = keys;

    // Columns needed for order and filter that the component does not declare.
    m_extraColumns.clear();
    QStringList needed = m_keyColumns;
    for (const QString &name : m_filter.fieldNames())
        needed << columnOf(name);
    for (const QString &c : needed) {
        if (valueIndexOf(c) < 0)
            m_extraColumns << c;
    }
    m_keyValueIndex.clear();
    m_keyTypes.clear();
    for (const QString &c : m_keyColumns) {
        m_keyValueIndex.push_back(valueIndexOf(c));
        m_keyTypes << (valueIndexOf(c) < fieldCount() ? QString()
                                                      : database()->statements().columnType(m_tableName, c));
    }

    QStringList select{QStringLiteral("rowid")};
    for (const QString &c : m_columns)
        select << quotedName(c);
    for (const QString &c : m_extraColumns)
        select << quotedName(c);
    m_selectSql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(u", "), quotedName(m_tableName));

    // SQLite compares values of different types by type alone, the in-memory check by value:
    // with every literal of its field's kind, both give the same answer.
    m_typedFilter = m_filter.withLiteralsAs([this](const QString &name) {
        const QString column = columnOf(name);
        const int i = valueIndexOf(column);
        return i < fieldCount() ? literalKindOf(field(i)->kind())
                                : literalKindOf(database()->statements().columnType(m_tableName, column));
    });
}

QString Table::selectSql() const
{
    // The text depends only on which range values are empty; the values are bound.
    QByteArray key(1, m_hasRange ? char('0' + m_range.size()) : '-');
    for (const QVariant &v : m_range)
        key += v.isNull() ? 'n' : 'v';
    if (!m_selectCache.isEmpty() && key == m_selectCacheKey)
        return m_selectCache;
    m_selectCacheKey = key;
    QStringList where;
    if (m_hasRange) {
        for (int i = 0; i < m_range.size(); ++i) {
            where << (m_range[i].isNull() ? QStringLiteral("%1 IS NULL")
                                          : QStringLiteral("%1 = ?"))
                         .arg(quotedName(m_keyColumns[i]));
        }
    }
    if (m_filtered && !m_typedFilter.isEmpty())
        where << m_typedFilter.toSql([this](const QString &name) { return columnOf(name); });
    QStringList order;
    for (const QString &c : m_keyColumns)
        order << quotedName(c);
    order << QStringLiteral("rowid");
    QString sql = m_selectSql;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + order.join(u", ");
    m_selectCache = sql;
    return sql;
}

std::vector<Row> Table::fetchRows()
{
    sqlite3_stmt *st = database()->statements().statement(selectSql());
    if (m_hasRange) {
        int bind = 0;
        for (const QVariant &v : std::as_const(m_range)) {
            if (!v.isNull())
                bindValue(st, ++bind, v);
        }
    }
    std::vector<Row> rows;
    const int declared = fieldCount();
    const int total = valueCount();
    FieldKind kinds[64];
    const int known = std::min(declared, 64);
    for (int i = 0; i < known; ++i)
        kinds[i] = field(i)->kind();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row &row = rows.emplace_back();
        row.rowid = sqlite3_column_int64(st, 0);
        row.values.resize(total);
        QVariant *values = row.values.data();
        for (int i = 0; i < declared; ++i)
            values[i] = readColumn(st, i + 1, i < known ? kinds[i] : field(i)->kind());
        for (int i = declared; i < total; ++i)
            values[i] = columnValue(st, i + 1);
    }
    const QString error = rc == SQLITE_DONE ? QString() : database()->statements().error();
    sqlite3_reset(st);
    if (!error.isEmpty())
        throw DbError(QStringLiteral("%1: %2").arg(objectName(), error));
    return rows;
}

QString Table::writeSql(bool inserting, const QByteArray &mask) const
{
    const QString cached = m_writeSql.value(mask);
    if (!cached.isEmpty())
        return cached;
    QStringList columns;
    for (int i = 0; i < mask.size() - 1; ++i) {
        if (mask[i + 1] == '1')
            columns << quotedName(m_columns[i]);
    }
    QString sql;
    if (!inserting) {
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                  .arg(quotedName(m_tableName), columns.join(QStringLiteral(" = ?, ")));
    } else if (columns.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedName(m_tableName));
    } else {
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quotedName(m_tableName), columns.join(u", "),
                       QStringList(columns.size(), QStringLiteral("?")).join(u", "));
    }
    m_writeSql.insert(mask, sql);
    return sql;
}

void Table::writeRecord(Row &row, bool inserting, const std::vector<bool> &changed)
{
    // Which columns are written, as the key of the statement text: 'i'/'u' then one flag each.
    QByteArray mask(fieldCount() + 1, '0');
    mask[0] = inserting ? 'i' : 'u';
    int written = 0;
    int autoIncIndex = -1;
    for (int i = 0; i < fieldCount(); ++i) {
        if (field(i)->kind() == FieldKind::AutoInc && row.values[i].isNull()) {
            autoIncIndex = i;
            continue;
        }
        if (inserting ? row.values[i].isNull() : !changed[size_t(i)])
            continue;
        mask[i + 1] = '1';
        ++written;
    }
    if (!inserting && written == 0)
        return;
    sqlite3_stmt *st = database()->statements().statement(writeSql(inserting, mask));
    int position = 0;
    for (int i = 0; i < fieldCount(); ++i) {
        if (mask[i + 1] == '1')
            bindValue(st, ++position, toSqlValue(row.values[i]));
    }
    if (!inserting)
        sqlite3_bind_int64(st, ++position, row.rowid);
    database()->statements().stepOnce(st, objectName());
    if (!inserting && database()->statements().changes() == 0) {
        throw DbError(QStringLiteral("%1: Record not found: it was deleted after it was read, "
                                     "so the change is not saved")
                          .arg(objectName()));
    }
    if (inserting) {
        row.rowid = database()->statements().lastInsertRowid();
        if (autoIncIndex >= 0)
            row.values[autoIncIndex] = integerValue(row.rowid);
    } else if (!m_rowidAlias.isEmpty()) {
        const int alias = valueIndexOf(m_rowidAlias);
        if (alias >= 0 && alias < fieldCount() && !row.values[alias].isNull())
            row.rowid = row.values[alias].toLongLong();
    }
    // Undeclared key columns: an insert leaves them empty unless they name the rowid.
    for (int i = 0; i < m_extraColumns.size(); ++i) {
        QVariant &v = row.values[fieldCount() + i];
        if (inserting)
            v = m_extraColumns[i].compare(m_rowidAlias, Qt::CaseInsensitive) == 0
                    ? QVariant(row.rowid)
                    : QVariant();
    }
}

void Table::deleteRecord(const Row &row)
{
    sqlite3_stmt *st = database()->statements().statement(
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedName(m_tableName)));
    sqlite3_bind_int64(st, 1, row.rowid);
    database()->statements().stepOnce(st, objectName());
}

QVariant Table::storedValue(const Row &row, const QString &column) const
{
    const int i = valueIndexOf(column);
    return i < 0 ? QVariant() : row.values.value(i);
}

bool Table::rowBelongs(const Row &row) const
{
    if (m_hasRange) {
        for (int i = 0; i < m_range.size(); ++i) {
            const QVariant v = toSqlValue(row.values.value(m_keyValueIndex[size_t(i)]));
            if (m_range[i].isNull() ? !v.isNull() : compareSqlValues(v, m_range[i]) != 0)
                return false;
        }
    }
    if (m_filtered && !m_typedFilter.isEmpty()) {
        return m_typedFilter.matches(
            [this, &row](const QString &name) { return storedValue(row, columnOf(name)); });
    }
    return true;
}

bool Table::rowLess(const Row &a, const Row &b) const
{
    // compareSqlValues orders Booleans and dates as their stored forms already.
    for (int idx : m_keyValueIndex) {
        const int c = compareSqlValues(a.values.at(idx), b.values.at(idx));
        if (c != 0)
            return c < 0;
    }
    return a.rowid < b.rowid;
}

void Table::setIndexName(const QString &indexName)
{
    if (indexName == m_indexName)
        return;
    if (!isActive()) {
        m_indexName = indexName;
        return;
    }
    checkBrowseMode();
    const QString previous = m_indexName;
    m_indexName = indexName;
    try {
        resolveIndex();
    } catch (...) {
        m_indexName = previous;
        resolveIndex();
        throw;
    }
    // A range belongs to the key fields of the index it was set on.
    m_hasRange = false;
    m_range.clear();
    reread(true);
}

QVariantList Table::boundKeyValues(const QVariantList &keyValues, const char *what) const
{
    if (keyValues.isEmpty() || keyValues.size() > m_keyColumns.size())
        throw DbError(QStringLiteral("%1: %2 needs 1 to %3 key values on index '%4'")
                          .arg(objectName(), QLatin1String(what))
                          .arg(m_keyColumns.size())
                          .arg(m_indexName));
    QVariantList bound;
    for (int i = 0; i < keyValues.size(); ++i) {
        const int vi = m_keyValueIndex[size_t(i)];
        QVariant v = keyValues[i];
        if (vi < fieldCount())
            v = field(vi)->normalized(v);
        v = toSqlValue(v);
        if (vi >= fieldCount())
            v = withAffinity(v, m_keyTypes[i]);
        bound << v;
    }
    return bound;
}

void Table::setRange(const QVariantList &keyValues)
{
    requireActive();
    const QVariantList bound = boundKeyValues(keyValues, "a range");
    checkBrowseMode();
    m_range = bound;
    m_hasRange = true;
    reread(false);
}

void Table::cancelRange()
{
    if (!m_hasRange)
        return;
    // The pending edit ends inside the range it was made in, and a failed post keeps it.
    if (isActive())
        checkBrowseMode();
    m_hasRange = false;
    m_range.clear();
    if (isActive())
        reread(true);
}

void Table::setFilter(const QString &expression)
{
    FilterExpression parsed = FilterExpression::parse(expression);
    if (isActive()) {
        checkBrowseMode();
        for (const QString &name : parsed.fieldNames())
            columnOf(name);
    }
    m_filter = parsed;
    if (isActive()) {
        resolveIndex();
        if (m_filtered)
            reread(false);
    }
}

void Table::setFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    if (isActive())
        checkBrowseMode();
    m_filtered = filtered;
    m_selectCache.clear();
    if (isActive())
        reread(false);
}

bool Table::findKey(const QVariantList &keyValues)
{
    requireActive();
    checkBrowseMode();
    const QVariantList bound = boundKeyValues(keyValues, "a key search");
    const std::vector<Row> &all = rows();
    for (int r = 0; r < int(all.size()); ++r) {
        bool equal = true;
        for (int i = 0; i < bound.size() && equal; ++i) {
            const QVariant v = toSqlValue(all[size_t(r)].values.value(
                m_keyValueIndex[size_t(i)]));
            equal = compareSqlValues(v, bound[i]) == 0;
        }
        if (equal) {
            setCurrentRow(r);
            return true;
        }
    }
    return false;
}

} // namespace kit
