#include "Database.h"

#include "Dataset.h"
#include "DbError.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>

namespace kit {

namespace {

int s_connectionCounter = 0;

} // namespace

Database::Database(QObject *parent)
    : QObject(parent)
    , m_connectionName(QStringLiteral("velmora-%1").arg(++s_connectionCounter))
{}

Database::~Database()
{
    disconnect();
}

void Database::setPath(const QString &path)
{
    if (path == m_path)
        return;
    disconnect();
    m_path = path;
}

void Database::connect()
{
    if (m_connected)
        return;
    const QFileInfo info(m_path);
    if (m_path.isEmpty() || !info.isFile())
        throw DbError(QStringLiteral("Database not found: %1").arg(m_path));
    // SQLite would take an empty file for an empty database and write its header into it; for
    // this program it is a database lost, say by a copy that failed, and stays as it is.
    if (info.size() == 0)
        throw DbError(QStringLiteral("The database file is empty: %1").arg(m_path));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        // mode=rw: SQLite must open the existing file and never create one.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString()
                           + QStringLiteral("?mode=rw"));
        if (!db.open()) {
            const QString message = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw DbError(QStringLiteral("Cannot open database %1: %2").arg(m_path, message));
        }
    }
    m_connected = true;
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    const QVariant handle = db.driver()->handle();
    sqlite3 *raw = nullptr;
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        raw = *static_cast<sqlite3 *const *>(handle.constData());
    m_statements.attach(db, raw);
    try {
        // WAL keeps readers and the writer apart; FULL syncs every commit, so a posted record
        // survives a power cut.
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
    } catch (const DbError &) {
        // A read-only folder cannot switch to WAL; the default journal serves as well.
    }
}

void Database::disconnect()
{
    if (!m_connected)
        return;
    m_statements.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        // At rest the database goes back to the rollback journal: left in WAL mode, it could
        // not even be read once its folder is read-only (SQLite would have to create its
        // shared-memory file beside it). Where it cannot be switched (read-only, another
        // connection open) it stays as it is, without waiting for the other connection.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout=0"));
        QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connected = false;
    m_savepointDepth = 0;
}

QSqlDatabase Database::connection()
{
    connect();
    return QSqlDatabase::database(m_connectionName, false);
}

StatementCache &Database::statements()
{
    connect();
    return m_statements;
}

void Database::exec(const QString &sql)
{
    QSqlQuery q(connection());
    if (!q.exec(sql))
        throw DbError(q.lastError().text());
}

void Database::noteNestedWrite(Dataset *dataset)
{
    if (m_savepointDepth > 0)
        m_nestedWrites.push_back({m_savepointDepth, dataset});
}

// Savepoints are named by their depth: nested ones differ, and the few statements are prepared
// once for every post of the run.
Database::Transaction::Transaction(Database &db)
    : m_db(db)
    , m_name(QStringLiteral("velmora_sp%1").arg(db.m_savepointDepth + 1))
{
    m_db.statements().exec(QStringLiteral("SAVEPOINT ") + m_name);
    ++m_db.m_savepointDepth;
}

Database::Transaction::~Transaction()
{
    if (m_done)
        return;
    const int depth = m_db.m_savepointDepth--;
    try {
        m_db.statements().exec(QStringLiteral("ROLLBACK TO ") + m_name);
        m_db.statements().exec(QStringLiteral("RELEASE ") + m_name);
    } catch (const DbError &) {
        // The connection is gone; there is nothing left to undo.
    }
    std::vector<QPointer<Dataset>> undone;
    auto &writes = m_db.m_nestedWrites;
    for (auto it = writes.begin(); it != writes.end();) {
        if (it->depth >= depth) {
            undone.push_back(it->dataset);
            it = writes.erase(it);
        } else {
            ++it;
        }
    }
    for (const QPointer<Dataset> &dataset : undone) {
        if (!dataset || !dataset->isActive() || dataset->isEditing())
            continue;
        try {
            dataset->reread(true);
        } catch (...) {
            // Unwinding already: the records stay as they were shown.
        }
    }
}

void Database::Transaction::commit()
{
    m_db.statements().exec(QStringLiteral("RELEASE ") + m_name);
    m_done = true;
    const int depth = m_db.m_savepointDepth--;
    // Writes nested in this savepoint now belong to the one around it, if any.
    auto &writes = m_db.m_nestedWrites;
    for (NestedWrite &w : writes) {
        if (w.depth >= depth)
            w.depth = depth - 1;
    }
    writes.erase(std::remove_if(writes.begin(), writes.end(),
                                [](const NestedWrite &w) { return w.depth <= 0; }),
                 writes.end());
}

} // namespace kit
