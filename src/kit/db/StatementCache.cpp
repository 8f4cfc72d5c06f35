#include "StatementCache.h"

#include "DbError.h"
#include "SqlValue.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

static_assert(kit::DbError::SqliteReadOnly == SQLITE_READONLY);

namespace kit {

StatementCache::~StatementCache()
{
    clear();
}

void StatementCache::attach(const QSqlDatabase &connection, sqlite3 *handle)
{
    clear();
    m_connection = connection;
    m_handle = handle;
}

void StatementCache::clear()
{
    for (sqlite3_stmt *st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
    m_columns.clear();
    m_handle = nullptr;
    m_connection = QSqlDatabase();
}

sqlite3_stmt *StatementCache::statement(const QString &sql)
{
    if (!m_handle)
        throw DbError(QStringLiteral("The database connection has no SQLite handle"));
    sqlite3_stmt *st = m_statements.value(sql);
    if (st) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return st;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &st, nullptr)
        != SQLITE_OK) {
        const QString message = error();
        sqlite3_finalize(st);
        throw DbError(QStringLiteral("%1\n%2").arg(message, sql));
    }
    m_statements.insert(sql, st);
    return st;
}

QString StatementCache::error() const
{
    return m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QString();
}

int StatementCache::changes() const
{
    return m_handle ? sqlite3_changes(m_handle) : 0;
}

qint64 StatementCache::lastInsertRowid() const
{
    return m_handle ? sqlite3_last_insert_rowid(m_handle) : 0;
}

void StatementCache::stepOnce(sqlite3_stmt *statement, const QString &context)
{
    const int rc = sqlite3_step(statement);
    const bool failed = rc != SQLITE_DONE && rc != SQLITE_ROW;
    const QString message = failed ? error() : QString();
    const int code = failed && m_handle ? sqlite3_extended_errcode(m_handle) : 0;
    sqlite3_reset(statement);
    if (failed) {
        throw DbError(context.isEmpty() ? message : context + QStringLiteral(": ") + message,
                      code);
    }
}

void StatementCache::exec(const QString &sql)
{
    stepOnce(statement(sql));
}

QStringList StatementCache::tableColumns(const QString &table)
{
    auto it = m_columns.constFind(table.toLower());
    if (it != m_columns.constEnd())
        return it.value();
    QStringList columns;
    QSqlQuery q(m_connection);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table))))
        throw DbError(q.lastError().text());
    while (q.next())
        columns << q.value(1).toString();
    if (!columns.isEmpty())
        m_columns.insert(table.toLower(), columns);
    return columns;
}

QString StatementCache::rowidAlias(const QString &table)
{
    QSqlQuery q(m_connection);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table))))
        throw DbError(q.lastError().text());
    QString alias;
    int pkColumns = 0;
    while (q.next()) {
        if (q.value(5).toInt() > 0) {
            ++pkColumns;
            if (q.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                alias = q.value(1).toString();
        }
    }
    return pkColumns == 1 ? alias : QString();
}

QString StatementCache::columnType(const QString &table, const QString &column)
{
    QSqlQuery q(m_connection);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table))))
        throw DbError(q.lastError().text());
    while (q.next()) {
        if (q.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
            return q.value(2).toString();
    }
    return QString();
}

std::optional<QStringList> StatementCache::indexColumns(const QString &table, const QString &index)
{
    const QString wanted = table + u'.' + index;
    QSqlQuery list(m_connection);
    if (!list.exec(QStringLiteral("PRAGMA index_list(%1)").arg(quotedName(table))))
        throw DbError(list.lastError().text());
    QString found;
    while (list.next()) {
        const QString name = list.value(1).toString();
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            found = name;
    }
    if (found.isEmpty())
        return std::nullopt;
    QSqlQuery info(m_connection);
    if (!info.exec(QStringLiteral("PRAGMA index_info(%1)").arg(quotedName(found))))
        throw DbError(info.lastError().text());
    QStringList columns;
    while (info.next())
        columns << info.value(2).toString();
    return columns;
}

} // namespace kit
