#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace kit {

// The prepared statements and schema look-ups of one open connection (Database owns it).
//
// Statements are prepared once and reused until the connection closes, straight on SQLite's
// handle of the connection: reading records is the hot path of every screen, and Qt's result
// cache would double its cost. A statement comes back reset, its bindings cleared.
class StatementCache
{
public:
    StatementCache() = default;
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // Starts serving a newly opened connection; clear() finalizes everything before it closes.
    void attach(const QSqlDatabase &connection, sqlite3 *handle);
    void clear();

    sqlite3_stmt *statement(const QString &sql);
    // Steps a write statement once and resets it; a failure throws DbError prefixed by context.
    void stepOnce(sqlite3_stmt *statement, const QString &context = QString());
    // Runs one statement through a cached statement.
    void exec(const QString &sql);

    // The connection's last error, rows changed by the last write, rowid of the last insert.
    QString error() const;
    int changes() const;
    qint64 lastInsertRowid() const;

    // Column names of a table as stored (empty when the table does not exist); the column that
    // aliases the rowid (empty when none); the type a column was declared with, as written.
    QStringList tableColumns(const QString &table);
    QString rowidAlias(const QString &table);
    QString columnType(const QString &table, const QString &column);
    // The key columns of an index named "<table>.<index>"; nullopt when there is none.
    std::optional<QStringList> indexColumns(const QString &table, const QString &index);

private:
    QSqlDatabase m_connection;
    sqlite3 *m_handle = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
    QHash<QString, QStringList> m_columns;
};

} // namespace kit
