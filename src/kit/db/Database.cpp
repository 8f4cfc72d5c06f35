#include "Database.h"

#include "Dataset.h"
#include "DbError.h"

#include <QDate>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace kit {

namespace {

int s_connectionCounter = 0;

QString quoted(const QString &name)
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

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
    const QVariant handle = QSqlDatabase::database(m_connectionName, false).driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(handle.constData());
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
    for (sqlite3_stmt *st : std::as_const(m_rawStatements))
        sqlite3_finalize(st);
    m_rawStatements.clear();
    m_handle = nullptr;
    m_columns.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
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

sqlite3_stmt *Database::rawStatement(const QString &sql)
{
    connect();
    if (!m_handle)
        throw DbError(QStringLiteral("The database connection has no SQLite handle"));
    sqlite3_stmt *st = m_rawStatements.value(sql);
    if (st) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return st;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &st, nullptr)
        != SQLITE_OK) {
        const QString message = rawError();
        sqlite3_finalize(st);
        throw DbError(QStringLiteral("%1\n%2").arg(message, sql));
    }
    m_rawStatements.insert(sql, st);
    return st;
}

QVariant Database::rawValue(sqlite3_stmt *st, int column)
{
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(st, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)),
                                 sqlite3_column_bytes(st, column));
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(st, column);
        return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(st, column));
    }
    default:
        return QVariant();
    }
}

void Database::rawBind(sqlite3_stmt *st, int position, const QVariant &value)
{
    if (value.isNull() || !value.isValid()) {
        sqlite3_bind_null(st, position);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, position, value.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(st, position, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        sqlite3_bind_blob(st, position, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = toSqlValue(value).toString().toUtf8();
        sqlite3_bind_text(st, position, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

QString Database::rawError() const
{
    return m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QString();
}

void Database::exec(const QString &sql)
{
    QSqlQuery q(connection());
    if (!q.exec(sql))
        throw DbError(q.lastError().text());
}

QStringList Database::tableColumns(const QString &table)
{
    auto it = m_columns.constFind(table.toLower());
    if (it != m_columns.constEnd())
        return it.value();
    QStringList columns;
    QSqlQuery q(connection());
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
        throw DbError(q.lastError().text());
    while (q.next())
        columns << q.value(1).toString();
    if (!columns.isEmpty())
        m_columns.insert(table.toLower(), columns);
    return columns;
}

QString Database::rowidAlias(const QString &table)
{
    QSqlQuery q(connection());
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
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

QString Database::columnType(const QString &table, const QString &column)
{
    QSqlQuery q(connection());
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
        throw DbError(q.lastError().text());
    while (q.next()) {
        if (q.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
            return q.value(2).toString();
    }
    return QString();
}

bool Database::indexColumns(const QString &table, const QString &index, QStringList *columns)
{
    columns->clear();
    const QString wanted = table + u'.' + index;
    QSqlQuery list(connection());
    if (!list.exec(QStringLiteral("PRAGMA index_list(%1)").arg(quoted(table))))
        throw DbError(list.lastError().text());
    QString found;
    while (list.next()) {
        const QString name = list.value(1).toString();
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            found = name;
    }
    if (found.isEmpty())
        return false;
    QSqlQuery info(connection());
    if (!info.exec(QStringLiteral("PRAGMA index_info(%1)").arg(quoted(found))))
        throw DbError(info.lastError().text());
    while (info.next())
        *columns << info.value(2).toString();
    return true;
}

QVariant Database::toSqlValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    default:
        return value;
    }
}

namespace {

// Reads the integer of a numeric value without Qt's general conversion: ordering records by
// their keys is the inner loop of every post.
qlonglong integerOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
        return *static_cast<const int *>(v.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(v.constData());
    case QMetaType::Bool:
        return *static_cast<const bool *>(v.constData()) ? 1 : 0;
    default:
        return v.toLongLong();
    }
}

} // namespace

int Database::compareSqlValues(const QVariant &a, const QVariant &b)
{
    auto classOf = [](const QVariant &v) {
        if (v.isNull() || !v.isValid())
            return 0;
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return 1;
        case QMetaType::QString:
        case QMetaType::QDate:
            return 2;
        default:
            return 3;
        }
    };
    const int ca = classOf(a);
    const int cb = classOf(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    switch (ca) {
    case 0:
        return 0;
    case 1: {
        const bool integral = a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double;
        if (integral) {
            const qlonglong x = integerOf(a);
            const qlonglong y = integerOf(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: {
        const QByteArray x = toSqlValue(a).toString().toUtf8();
        const QByteArray y = toSqlValue(b).toString().toUtf8();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
        const QByteArray x = a.toByteArray();
        const QByteArray y = b.toByteArray();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
}

void Database::noteNestedWrite(Dataset *dataset)
{
    if (m_savepointDepth > 0)
        m_nestedWrites.push_back({m_savepointDepth, dataset});
}

int Database::rawChanges() const
{
    return m_handle ? sqlite3_changes(m_handle) : 0;
}

qint64 Database::rawLastInsertRowid() const
{
    return m_handle ? sqlite3_last_insert_rowid(m_handle) : 0;
}

void Database::stepOnce(sqlite3_stmt *statement, const QString &context)
{
    const int rc = sqlite3_step(statement);
    const QString error = (rc == SQLITE_DONE || rc == SQLITE_ROW) ? QString() : rawError();
    sqlite3_reset(statement);
    if (!error.isEmpty())
        throw DbError(context.isEmpty() ? error : context + QStringLiteral(": ") + error);
}

void Database::execRaw(const QString &sql)
{
    stepOnce(rawStatement(sql));
}

// Savepoints are named by their depth: nested ones differ, and the few statements are prepared
// once for every post of the run.
Database::Transaction::Transaction(Database &db)
    : m_db(db)
    , m_name(QStringLiteral("velmora_sp%1").arg(db.m_savepointDepth + 1))
{
    m_db.execRaw(QStringLiteral("SAVEPOINT ") + m_name);
    ++m_db.m_savepointDepth;
}

Database::Transaction::~Transaction()
{
    if (m_done)
        return;
    const int depth = m_db.m_savepointDepth--;
    try {
        m_db.execRaw(QStringLiteral("ROLLBACK TO ") + m_name);
        m_db.execRaw(QStringLiteral("RELEASE ") + m_name);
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
    m_db.execRaw(QStringLiteral("RELEASE ") + m_name);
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
