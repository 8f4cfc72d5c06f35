#include "Database.h"

#include "DbError.h"

#include <QDate>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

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

QSqlQuery &Database::prepared(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return it.value();
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(QStringLiteral("%1\n%2").arg(q.lastError().text(), sql));
    return m_statements.insert(sql, q).value();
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
            const qlonglong x = a.toLongLong();
            const qlonglong y = b.toLongLong();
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

Database::Transaction::Transaction(Database &db)
    : m_db(db)
    , m_name(QStringLiteral("velmora_sp%1").arg(++db.m_savepointCounter))
{
    m_db.exec(QStringLiteral("SAVEPOINT ") + m_name);
    ++m_db.m_savepointDepth;
}

Database::Transaction::~Transaction()
{
    if (m_done)
        return;
    --m_db.m_savepointDepth;
    try {
        m_db.exec(QStringLiteral("ROLLBACK TO ") + m_name);
        m_db.exec(QStringLiteral("RELEASE ") + m_name);
    } catch (const DbError &) {
        // The connection is gone; there is nothing left to undo.
    }
}

void Database::Transaction::commit()
{
    m_db.exec(QStringLiteral("RELEASE ") + m_name);
    m_done = true;
    --m_db.m_savepointDepth;
}

} // namespace kit
